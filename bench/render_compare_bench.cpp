// The two renderers on the game's own screens: the host tour's "stages" entry point drives the
// game (on the generated art, as the headless host does) to the world map and into stages, and
// on each measured screen both renderers draw the same frame in turns. Reported per screen:
// OpenGL ES draw calls and shapes per frame, and CPU per frame of each renderer, on the main
// thread and over the whole process (the CPU rasteriser draws bands on helper threads,
// llvmpipe rasterises on its own), with the OpenGL ES : CPU rasteriser ratio of each.
//
//   build-release/bench/render_compare_bench [rounds]     (default 200 frames per renderer and screen)
//
// OpenGL ES runs headless through EGL on Mesa's llvmpipe: its CPU time here is the software
// driver's; on a phone the GPU does that part. The frame is waited for (glFinish) before the
// clock stops, as the CPU rasteriser's frame is finished when it returns.
#include <GLES2/gl2.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Stand_In_Host.h"
#include "Tour.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/gles/gles_renderer.h"
#include "engine/gles/headless_gl.h"
#include "engine/runtime.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/worker.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Cost {
    std::vector<double> thread, process, wall;  // ms per frame
    void add(double t, double p, double w) {
        thread.push_back(t * 1e3);
        process.push_back(p * 1e3);
        wall.push_back(w * 1e3);
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Screen_Figures {
    std::string screen;
    int drawCalls = 0, shapes = 0;
    Cost soft, gles;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    char saveDir[] = "/tmp/quillon_render_bench_XXXXXX";
    if (!mkdtemp(saveDir)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string error;
    std::unique_ptr<eng::gles::HeadlessGl> gl = eng::gles::HeadlessGl::open(&error);
    if (!gl) {
        std::fprintf(stderr, "no headless OpenGL ES: %s\n", error.c_str());
        return 1;
    }
    eng::Runtime& rt = eng::rt();
    auto text = std::make_shared<eng::sdl::TextRaster>();
    eng::sdl::TtfTextMetrics metrics(text);
    auto soft = std::make_unique<eng::sdl::SoftRenderer>(480, 800, text);
    std::unique_ptr<eng::gles::GlesRenderer> gles = eng::gles::GlesRenderer::create(480, 800, text, &error);
    if (!gles) {
        std::fprintf(stderr, "no OpenGL ES renderer: %s\n", error.c_str());
        return 1;
    }

    // As the headless host starts the game.
    rt.files().setWritablePath(std::string(saveDir) + "/");
    rt.files().setAssetRoot(QUILLON_SOURCE_ASSETS);
    rt.files().addAssetRoot(QUILLON_BUILD_ASSETS);
    rt.setTextMetrics(&metrics);
    eng::Worker::setMode(eng::Worker::Mode::Inline);
    auto clock = std::make_unique<eng::FakeClock>();
    eng::FakeClock* fake = clock.get();
    fake->setMicros(1798761600LL * 1000000);
    rt.setClock(std::move(clock));
    if (!Install_Stand_In_Host("signed-out")) return 1;
    Game_Entry_Hook();
    rt.application()->onLaunch();

    const std::vector<std::string> measured = {"world_map", "stage_001_goal_1", "stage_play", "stage_clear",
                                               "world_map_after_win"};
    std::vector<Screen_Figures> figures;
    Tour_Hooks hooks;
    hooks.on_screen = [&](const std::string& screen, eng::Scene*) {
        if (std::find(measured.begin(), measured.end(), screen) == measured.end()) return;
        Screen_Figures f;
        f.screen = screen;
        // Once each first: uploads and text rasterising are not per-frame costs.
        for (eng::Renderer* r : {static_cast<eng::Renderer*>(soft.get()), static_cast<eng::Renderer*>(gles.get())}) {
            rt.setRenderer(r);
            rt.drawFrame();
        }
        glFinish();
        for (int i = 0; i < rounds; ++i) {
            // Turn about, so that neither always runs on a machine the other just warmed or loaded.
            for (int k = 0; k < 2; ++k) {
                const bool useGles = (i + k) % 2 == 1;
                const double t0 = Seconds(CLOCK_THREAD_CPUTIME_ID), p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID),
                             w0 = Seconds(CLOCK_MONOTONIC);
                rt.setRenderer(useGles ? static_cast<eng::Renderer*>(gles.get()) : soft.get());
                rt.drawFrame();
                if (useGles) glFinish();
                const double t = Seconds(CLOCK_THREAD_CPUTIME_ID) - t0, p = Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0,
                             w = Seconds(CLOCK_MONOTONIC) - w0;
                (useGles ? f.gles : f.soft).add(t, p, w);
            }
        }
        rt.setRenderer(nullptr);
        f.drawCalls = gles->lastFrame().drawCalls;
        f.shapes = gles->lastFrame().shapes;
        figures.push_back(std::move(f));
    };
    const std::vector<Tour_Screen_Result> results = Run_Tour("stages", fake, hooks);
    const std::string driver = gles->description();
    rt.reset();
    gles.reset();

    std::printf("OpenGL ES: %s; %d frames per renderer and screen, medians in ms per frame\n", driver.c_str(), rounds);
    std::printf("%-22s %6s %7s | %22s | %22s | %13s\n", "screen", "draws", "shapes", "main thread soft/gles", "process soft/gles",
                "ratio main/proc");
    for (const Screen_Figures& f : figures) {
        const double st = Median(f.soft.thread), gt = Median(f.gles.thread);
        const double sp = Median(f.soft.process), gp = Median(f.gles.process);
        std::printf("%-22s %6d %7d | %10.3f %10.3f | %10.3f %10.3f | %5.2f %6.2f\n", f.screen.c_str(), f.drawCalls, f.shapes, st,
                    gt, sp, gp, st > 0 ? gt / st : 0, sp > 0 ? gp / sp : 0);
    }
    if (figures.size() != measured.size()) {
        std::fprintf(stderr, "the tour reached %zu of the %zu measured screens\n", figures.size(), measured.size());
        return 1;
    }
    return results.empty() ? 1 : 0;
}
