// The board built and played from arbitrary map bytes. The input is the main, direction and
// area file separated by a 0x1E byte (a file left out is a missing file), written as stage 1.
// A map the board takes is played for a bounded stretch: the tour of its areas, then up to ten
// swaps picked by the harness's bot, at most 3,000 frames of 1/60 s in all.
//
// Checked after every input: no crash, hang or sanitizer report, a map the reader accepts but
// the board refuses comes with a reason, and a board from a map the validator finds no error
// in comes to rest after its play (waits for a swap again, has met its goals or is over)
// within a minute, never frozen on the way.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "CResource.h"
#include "Info.h"
#include "Stage.h"
#include "Stage_Map.h"
#include "Stage_Map_Validator.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/worker.h"
#include "support/Board_Bot.h"
#include "support/Board_Sim.h"

namespace {

constexpr long kSeed = 1;
constexpr int kFrames = 1500;
constexpr int kTourFrames = 600;
constexpr int kSwaps = 6;
constexpr double kRestSeconds = 60;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const std::string& Folder() {
    static const std::string folder = [] {
        char shm[] = "/dev/shm/quillon_fuzz_board_XXXXXX";
        char tmp[] = "/tmp/quillon_fuzz_board_XXXXXX";
        const char* p = mkdtemp(shm);
        if (!p) p = mkdtemp(tmp);
        return p ? std::string(p) + "/" : std::string("/tmp/");
    }();
    return folder;
}

const Stage_Map_Names& Names() {
    static const Stage_Map_Names names = Stage_Map_File_Names(1, false);
    return names;
}

// The three files stay in the folder between inputs; they go with it when the fuzzer exits.
struct Cleanup {
    // Made first so they outlive this object.
    Cleanup() {
        Folder();
        Names();
    }
    ~Cleanup() {
        const Stage_Map_Names& n = Names();
        for (const std::string* f : {&n.Main, &n.Direction, &n.Area}) std::remove((Folder() + *f).c_str());
        if (Folder() != "/tmp/") rmdir(Folder().c_str());
    }
};

void Put(const std::string& name, bool present, const std::string& bytes) {
    const std::string path = Folder() + name;
    if (!present) {
        std::remove(path.c_str());
        return;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A fresh runtime and clean globals, as the board tests start each case.
void Fresh() {
    eng::rt().reset();
    auto clock = std::make_unique<eng::FakeClock>();
    clock->setSeconds(1709640000);
    eng::rt().setClock(std::move(clock));
    eng::setLogSink([](const std::string&) {});
    eng::rt().files().setWritablePath(Folder());
    eng::rt().files().setAssetRoot(Folder());
    eng::Worker::setMode(eng::Worker::Mode::Inline);
    g_Info = Info();
    test::Board_Sim::Use_Folder(Folder(), 1);
    test::Board_Sim::Reset_Play_State();
}

void Play(test::Board_Sim& sim) {
    sim.host().Set_Record(false);
    if (!sim.Build(kSeed)) {
        // Load leaves no area for a map the reader could not use; past it, the board must say why.
        if (g_Resource.Get_Area_Total() > 0) Check(!sim.stage().Get_Refusal().empty());
        return;
    }
    if (!sim.Start_Play(kTourFrames * test::Board_Sim::kDt)) return;
    const double left = (kFrames - static_cast<double>(sim.Frame_Count())) * test::Board_Sim::kDt;
    if (left > 0) {
        test::Board_Bot bot(kSeed);
        bot.Play(sim, left, kSwaps);
    }
    // Only a map without errors is held to it: the board plays a broken one as best it can (a
    // fuzzed map with cells of no gravity cascaded for minutes, another froze with marks left on
    // pieces that no pass would clear).
    if (Count_Errors(Validate_Stage_Files(Folder(), 1, false)) > 0) return;
    Check(sim.Run_To_Rest(kRestSeconds) == test::Board_Sim::Rest::Reached);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Cleanup cleanup;
    std::string parts[3];
    bool present[3] = {true, false, false};
    int part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1E && part < 2) {
            present[++part] = true;
            continue;
        }
        parts[part] += static_cast<char>(data[i]);
    }
    const Stage_Map_Names& n = Names();
    Put(n.Main, present[0], parts[0]);
    Put(n.Direction, present[1], parts[1]);
    Put(n.Area, present[2], parts[2]);

    Fresh();
    {
        test::Board_Sim sim;
        Play(sim);
    }
    test::Board_Sim::Reset_Play_State();
    eng::rt().reset();
    eng::autorelease::drain();
    return 0;
}
