// The desktop host: runs the game headless for a number of frames (a window comes with the
// SDL front end), printing each scene change.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "Host_Options.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

bool Make_Dirs(const std::string& path) {
    std::string p;
    for (size_t i = 0; i < path.size(); ++i) {
        p += path[i];
        if ((path[i] == '/' || i + 1 == path.size()) && p.size() > 1) {
            if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

std::string Scene_Name(eng::Scene* s) {
    if (!s || s->children().empty()) return "(empty)";
    return s->children().front()->typeName();
}

}  // namespace

int main(int argc, char** argv) {
    Host_Options opt;
    std::string error;
    if (!Parse_Host_Options(argc, argv, opt, error)) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), Host_Usage());
        return 2;
    }
    if (opt.help) {
        std::fputs(Host_Usage(), stdout);
        return 0;
    }

    eng::Runtime& rt = eng::rt();
    if (!Make_Dirs(opt.saveDir)) {
        std::fprintf(stderr, "cannot create the save folder %s: %s\n", opt.saveDir.c_str(), std::strerror(errno));
        return 1;
    }
    rt.files().setWritablePath(opt.saveDir);
    rt.files().setAssetRoot(opt.assetRoots.front());
    for (size_t i = 1; i < opt.assetRoots.size(); ++i) rt.files().addAssetRoot(opt.assetRoots[i]);

    // Headless time is stepped: every frame is exactly one frame interval, from today's date.
    auto clock = std::make_unique<eng::FakeClock>();
    eng::FakeClock* fake = clock.get();
    fake->setMicros(eng::SystemClock().micros());
    fake->setUtcOffsetMinutes(eng::SystemClock().utcOffsetMinutes(fake->seconds()));
    rt.setClock(std::move(clock));

    int frame = 0;
    rt.setSceneObserver([&](eng::Scene* s) {
        std::printf("scene %s at frame %d (%.2f s)\n", Scene_Name(s).c_str(), frame, frame / 60.0);
        std::fflush(stdout);
    });

    Game_Entry_Hook();
    rt.application()->onLaunch();

    const int64_t frameMicros = 1000000 / 60;
    for (frame = 1; frame <= opt.frames && !rt.quitRequested(); ++frame) {
        fake->advanceMicros(frameMicros);
        rt.frame(static_cast<float>(frameMicros) / 1e6f);
    }
    std::printf("stopped after %d frames in %s\n", frame - 1, Scene_Name(rt.runningScene()).c_str());
    return 0;
}
