// The board built and played from arbitrary map bytes. The input is the main, direction and
// area file separated by 0x1E bytes (a file left out is a missing file), written as stage 1,
// then, after one more 0x1E, optional play bytes: the frame step (1/60 s to 1/4 s: the game's
// frame time has no upper bound), the bot's seed and the number of swaps (0 to 3).
//
// A map the board takes is played from its build: the tour of its areas (in quarter-second
// frames: the camera pan needs no finer ones), the board settling, then the swaps the bot
// picks, the board settling again after each. Without play bytes the board only settles, in
// quarter-second frames: most inputs are maps, and their build and first settle are what they
// test. A piece moves at most a cell a frame whatever the step, so long frames cost the board
// no rule, only the frames that short ones spend on the way.
//
// Checked after every input: no crash, hang or sanitizer report; a map the reader accepts but
// the board refuses comes with a reason; and every board built from a map the validator finds
// no error in settles: after its tour and after every swap it waits for a swap again (or the
// stage is over, or won) within a minute of play (and never fewer than 900 frames: at long
// steps a minute holds few moves), never frozen on the way. A map with errors is played as
// best the board can for a few dozen frames (cells of no gravity may cascade for minutes), and
// must only do no harm.
//
// The runtime, the art's frames and the scene are made once; each input gets fresh globals,
// a fresh board and a fresh host. The board is built, as every board after a game's first, of
// the pieces and sprites the board before it left (CBlock::Keep, Board_Sprites).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Board_Dump.h"
#include "Board_Globals.h"
#include "CResource.h"
#include "Info.h"
#include "Stage.h"
#include "Stage_Map.h"
#include "Stage_Map_Reader.h"
#include "Stage_Map_Validator.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/worker.h"
#include "support/Board_Bot.h"
#include "support/Board_Frames.h"
#include "support/Board_Sim.h"

namespace {

constexpr long kSeed = 1;
constexpr float kTour_Step = 0.25f;
constexpr double kTour_Seconds = 30;
constexpr double kSettle_Seconds = 60;
constexpr double kSettle_Frames = 900;
// What a board gets before the validator is asked whether it must settle: most boards come to
// rest well inside it, and a broken map has shown its harm.
constexpr double kLoose_Seconds = 5;
constexpr double kLoose_Frames = 40;
const float kSteps[4] = {1.0f / 60, 1.0f / 15, 1.0f / 8, 1.0f / 4};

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

// Written only when it changed: a mutation mostly changes one of the three files.
void Put(const std::string& name, const Map_Text& bytes) {
    struct Written {
        bool present = false;
        std::string bytes;
    };
    static std::map<std::string, Written> written;
    const std::string now = bytes.Present && bytes.Size > 0 ? std::string(bytes.Data, bytes.Size) : std::string();
    auto known = written.find(name);
    if (known != written.end() && known->second.present == bytes.Present && known->second.bytes == now) return;
    written[name] = Written{bytes.Present, now};
    const std::string path = Folder() + name;
    if (!bytes.Present) {
        std::remove(path.c_str());
        return;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        written.erase(name);
        return;
    }
    if (bytes.Size > 0) std::fwrite(bytes.Data, 1, bytes.Size, f);
    std::fclose(f);
}

// The runtime as a board test starts it, made once: a fake clock, the folder as package and
// save folder, the art's frames and a running scene the host goes into.
void Setup() {
    static const bool done = [] {
        eng::rt().reset();
        auto clock = std::make_unique<eng::FakeClock>();
        clock->setSeconds(1709640000);
        eng::rt().setClock(std::move(clock));
        eng::setLogSink([](const std::string&) {});
        eng::rt().files().setWritablePath(Folder());
        eng::rt().files().setAssetRoot(Folder());
        eng::Worker::setMode(eng::Worker::Mode::Inline);
        test::Board_Register_Frames();
        eng::rt().runWithScene(eng::create<eng::Scene>());
        return true;
    }();
    (void)done;
}

// Clean globals for one input, as the board tests start each case.
void Fresh() {
    g_Info = Info();
    test::Board_Sim::Use_Folder(Folder(), 1);
    test::Board_Sim::Reset_Play_State();
}

struct Play_Options {
    float step = kSteps[3];
    long bot = kSeed;
    int swaps = 0;
};

// The three files as the input gives them (a file left out is missing).
struct Map_Files {
    Map_Text main, direction, area;
};

// Whether the validator finds no error in the map: only then must its board settle. Asked once
// an input, and only of a board slow to settle (most settle at once).
struct Held {
    const Map_Files& files;
    int known = -1;
    bool operator()() {
        if (known < 0) known = Count_Errors(Validate_Stage_Texts(files.main, files.direction, files.area)) == 0 ? 1 : 0;
        return known == 1;
    }
};

double Loose_Seconds(const test::Board_Sim& sim) { return std::min(kLoose_Seconds, kLoose_Frames * sim.Step()); }
double Settle_Seconds(const test::Board_Sim& sim) { return std::max(kSettle_Seconds, kSettle_Frames * sim.Step()); }

// Waits for the board to settle (to wait for a swap again, or to have won or be over); one that
// a valid map built and that does not: what it did and how it stands, then the finding.
void Check_Settled(test::Board_Sim& sim, Held& held, const char* when) {
    const double loose = Loose_Seconds(sim);
    test::Board_Sim::Rest rest = sim.Run_To_Rest(loose);
    if (rest == test::Board_Sim::Rest::Reached || !held()) return;
    if (rest == test::Board_Sim::Rest::Busy) rest = sim.Run_To_Rest(Settle_Seconds(sim) - loose);
    if (rest == test::Board_Sim::Rest::Reached) return;
    std::fprintf(stderr, "the board %s %s\ntrace: %s\n%s\n", rest == test::Board_Sim::Rest::Frozen ? "froze" : "did not settle",
                 when, sim.Trace_Text().c_str(), Board_Dump(sim.stage()).c_str());
    __builtin_trap();
}

void Play(test::Board_Sim& sim, const Map_Files& files, const Play_Options& o) {
    sim.host().Set_Record(false);
    sim.host().Set_Decoration(false);
    if (!sim.Build(kSeed)) {
        // Load leaves no area for a map the reader could not use; past it, the board must say why.
        if (g_Resource.Get_Area_Total() > 0) Check(!sim.stage().Get_Refusal().empty());
        return;
    }
    Held held{files};
    sim.Set_Step(kTour_Step);
    if (!sim.Start_Play(kTour_Seconds)) {
        Check(!held());
        return;
    }
    sim.Set_Step(o.step);
    sim.Set_Move_Limit(Settle_Seconds(sim) * 2);  // the settle check below comes first
    Check_Settled(sim, held, "after its build");
    test::Board_Bot bot(o.bot);
    for (int i = 0; i < o.swaps && sim.Ready(); ++i) {
        if (bot.Play(sim, Settle_Seconds(sim), 1) == 0) break;  // no swap left to try
        Check_Settled(sim, held, "after a swap");
    }
}

}  // namespace

// An input builds a whole board and plays hundreds of frames, so the fuzzer's own bookkeeping
// weighs: the entropic schedule scores every one of the thousands of features an input touches,
// and each of the board's many allocations would record a deep stack. Both halve the runs a
// second. A flag or option given on the command line (or in ASAN_OPTIONS) still wins: it comes
// later than these.
extern "C" const char* __asan_default_options() { return "malloc_context_size=2"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char entropic[] = "-entropic=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), entropic);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Cleanup cleanup;
    const char* text = reinterpret_cast<const char*>(data);
    Map_Text parts[4] = {{text, size, true}, {}, {}, {}};
    for (int part = 0; part < 3; ++part) {
        Map_Text& p = parts[part];
        const void* end = p.Size > 0 ? std::memchr(p.Data, 0x1E, p.Size) : nullptr;
        if (!end) break;
        const size_t kept = static_cast<size_t>(static_cast<const char*>(end) - p.Data);
        parts[part + 1] = {p.Data + kept + 1, p.Size - kept - 1, true};
        p.Size = kept;
    }
    const Stage_Map_Names& n = Names();
    Put(n.Main, parts[0]);
    Put(n.Direction, parts[1]);
    Put(n.Area, parts[2]);
    Play_Options options;
    const Map_Text& play = parts[3];
    const auto byte = [&play](size_t i) { return static_cast<uint8_t>(play.Data[i]); };
    if (play.Size > 0) options.step = kSteps[byte(0) % 4];
    if (play.Size > 1) options.bot = byte(1);
    if (play.Size > 2) options.swaps = byte(2) % 4;

    Setup();
    Fresh();
    {
        test::Board_Sim sim;
        Play(sim, Map_Files{parts[0], parts[1], parts[2]}, options);
    }
    // Nothing of this input stays behind: a frame of no time lets the runtime drop what the
    // gone board left scheduled, and the sound log goes. (An input that keeps memory makes
    // the fuzzer look for a leak after it, which costs more than the input.)
    test::Board_Sim::Reset_Play_State();
    eng::rt().frame(0);
    eng::rt().audio().clearEvents();
    eng::autorelease::drain();
    return 0;
}
