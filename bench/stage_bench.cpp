// The stage play scene's frames, headless: shipped stages played through the real scene (its
// effects, HUD, end bonus and result popups) to a win and to a loss, with the heap allocations
// of every engine frame counted. Reported per game: the play frames (from the loader's last
// step to the settled result popup) with their median, 99th percentile and worst count, and the
// worst frame before them (the launch, the world map and the loader).
//
//   build-release/bench/stage_bench [--draw | --walk] [--boosters B] [STAGE...]
//
// Stage numbers; default 1 and 5. --boosters arms the pre-stage boosters in the entry popup, a
// bit each (1 the colour bomb, 2 five more moves, 4 the special; 7 all three).
//
// --draw draws every frame as the desktop window does: the CPU renderer records the frame's
// shapes and rasterises them, texts with the real fonts. --walk draws to a renderer that draws
// nothing: the scene graph's walk alone. Without either only the game's own work is counted.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Alloc_Count.h"
#include "Popup_Result_Success.h"
#include "Scene_Stage.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "support/Stage_Run.h"

int main(int argc, char** argv) {
    // Each stage played to a win and to a loss; "end" says how it did end.
    std::vector<int> stages;
    bool draw = false, walk = false;
    unsigned boosters = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--boosters" && i + 1 < argc) {
            boosters = static_cast<unsigned>(std::atoi(argv[++i]));
            continue;
        }
        if (a == "--draw" || a == "--walk") {
            (a == "--draw" ? draw : walk) = true;
            continue;
        }
        stages.push_back(std::atoi(argv[i]));
    }
    // One renderer for every game, as a window keeps one; made before any count.
    auto text = std::make_shared<eng::sdl::TextRaster>();
    eng::sdl::TtfTextMetrics metrics(text);
    eng::sdl::SoftRenderer soft(480, 800, text);
    if (stages.empty()) stages = {1, 5};
    std::printf("%-6s %-5s %6s %7s %5s %5s %6s %8s\n", "stage", "end", "swaps", "frames", "p50", "p99", "max", "pre_max");
    int failed = 0;
    for (int stage : stages) {
        for (bool win : {true, false}) {
            test::Stage_Run run;
            run.Set_Boosters(boosters);
            if (draw) {
                run.Set_Drawing(&soft, &metrics);
            } else {
                run.Set_Drawing(walk);
            }
            std::string error;
            if (!run.Launch(&error)) {
                std::fprintf(stderr, "the game did not reach the world map: %s\n", error.c_str());
                return 1;
            }
            std::vector<double> play, loading;
            // The counts' own room is made up front, outside the counted stretches.
            play.reserve(200000);
            loading.reserve(1000);
            uint64_t at = 0;
            test::Stage_Run::Hooks hooks;
            hooks.frame_start = [&](test::Stage_Run::Phase) { at = bench::Allocs(); };
            hooks.frame_end = [&](test::Stage_Run::Phase phase) {
                const double n = static_cast<double>(bench::Allocs() - at);
                (phase == test::Stage_Run::Phase::Loading ? loading : play).push_back(n);
            };
            const bool ok = run.Play(stage - 1, win, win ? 5 : 7, hooks, &error);
            const bool won = run.Scene() && run.Scene()->Get_Popup_Result_Success()->Get_Visible();
            std::printf("%-6d %-5s %6d %7zu %5.0f %5.0f %6.0f %8.0f%s%s\n", stage, won ? "won" : "lost", run.Swaps(), play.size(),
                        bench::Percentile(play, 0.5), bench::Percentile(play, 0.99), bench::Percentile(play, 1.0),
                        bench::Percentile(loading, 1.0), ok ? "" : "  ", ok ? "" : error.c_str());
            if (!ok) ++failed;
        }
    }
    return failed ? 1 : 0;
}
