// The desktop host: runs the game in a window when there is a display, headless otherwise,
// printing each scene change on stdout. Headless runs step a fake clock by exactly one frame
// interval per frame; the window runs in real time on the system clock.
#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <SDL.h>

#include "AppDelegate.h"
#include "Audio_Pace.h"
#include "Global_Func.h"
#include "Host_Options.h"
#include "Sanitizer_Defaults.h"
#include "Screen_Check.h"
#include "Text_Check.h"
#include "Tour.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "Stand_In_Host.h"
#include "engine/files.h"
#include "engine/http_curl.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sdl/input_script.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/gles/gles_renderer.h"
#include "engine/gles/headless_gl.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/sdl/window.h"
#include "engine/sprite.h"
#include "engine/worker.h"

namespace {

constexpr int kDesignW = 480, kDesignH = 800;
constexpr int kHeadlessFrames = 600;
constexpr int64_t kFrameMicros = 1000000 / 60;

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

bool Display_Available() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* s = std::getenv(v);
        if (s && *s) return true;
    }
    return false;
}

// What the host draws with: the fonts and a renderer, OpenGL ES (in the window's context or a
// headless one) or the CPU rasteriser; headless, --renderer both keeps one of each.
struct Drawing {
    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::TtfTextMetrics> metrics;
    std::unique_ptr<eng::sdl::SoftRenderer> soft;
    std::unique_ptr<eng::gles::HeadlessGl> headlessGl;
    std::unique_ptr<eng::gles::GlesRenderer> gles;

    Drawing() : text(std::make_shared<eng::sdl::TextRaster>()), metrics(std::make_unique<eng::sdl::TtfTextMetrics>(text)) {}
    // The renderer a window draws with.
    eng::Renderer* renderer() { return gles ? static_cast<eng::Renderer*>(gles.get()) : soft.get(); }
    void useSoft() { soft = std::make_unique<eng::sdl::SoftRenderer>(kDesignW, kDesignH, text); }
    // In the current OpenGL ES context; false (with the reason) when it cannot draw there.
    bool useGles(std::string& error) {
        gles = eng::gles::GlesRenderer::create(kDesignW, kDesignH, text, &error);
        if (gles) std::fprintf(stderr, "drawing with OpenGL ES (%s)\n", gles->description().c_str());
        return gles != nullptr;
    }
    // Writes the frame to stem.png; with both renderers, the CPU rasteriser's there and OpenGL
    // ES's to stem.gles.png. `drawn`: the window's renderer already holds the frame. The
    // files written, or an empty list (with the reason).
    std::vector<std::string> shoot(const std::string& stem, bool drawn, std::string& error) {
        std::vector<std::string> written;
        auto save = [&](eng::Renderer* r, const std::string& path) {
            if (!drawn) {
                // Headless runs draw only the frames they keep.
                eng::rt().setRenderer(r);
                eng::rt().drawFrame();
                eng::rt().setRenderer(nullptr);
            }
            const eng::Image img = r == soft.get() ? soft->snapshot() : gles->snapshot();
            if (!eng::sdl::savePng(img, path, &error)) return false;
            written.push_back(path);
            return true;
        };
        if (drawn || !soft || !gles) {
            if (!save(renderer(), stem + ".png")) return {};
        } else if (!save(soft.get(), stem + ".png") || !save(gles.get(), stem + ".gles.png")) {
            return {};
        }
        return written;
    }
};

// PNG screenshots: every K frames, at each scene change and the end of its fade, and the last.
class Screenshots {
public:
    Screenshots(std::string dir, int every, Drawing* drawing) : dir_(std::move(dir)), every_(every), drawing_(drawing) {}
    bool enabled() const { return !dir_.empty() && drawing_; }
    void sceneChanged(const std::string& name) { pending_ = name; }
    // After each frame. `drawn` tells whether the framebuffer already holds this frame.
    void afterFrame(int frame, bool drawn) {
        if (!enabled()) return;
        const bool fadeEnded = inFade_ && !eng::rt().inTransition();
        inFade_ = eng::rt().inTransition();
        std::string suffix;
        if (!pending_.empty()) {
            suffix = "_" + pending_;
            pending_.clear();
        } else if (fadeEnded) {
            suffix = "_" + Scene_Name(eng::rt().runningScene()) + "_shown";
        } else if (!(every_ > 0 && frame % every_ == 0)) {
            return;
        }
        shoot(frame, suffix, drawn);
    }
    void last(int frame, bool drawn) {
        if (enabled()) shoot(frame, "_last", drawn);
    }
    int written() const { return written_; }

private:
    void shoot(int frame, const std::string& suffix, bool drawn) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d", frame);
        const std::string stem = dir_ + name + suffix;
        std::string error;
        const std::vector<std::string> files = drawing_->shoot(stem, drawn, error);
        if (files.empty()) {
            std::fprintf(stderr, "cannot write the screenshot %s.png: %s\n", stem.c_str(), error.c_str());
            return;
        }
        ++written_;
        for (const std::string& f : files) std::fprintf(stderr, "screenshot %s\n", f.c_str());
    }

    std::string dir_;
    int every_;
    Drawing* drawing_;
    std::string pending_;
    bool inFade_ = false;
    int written_ = 0;
};

int Run_Headless(const Host_Options& opt, eng::FakeClock* fake, eng::sdl::InputScript& script, Screenshots& shots,
                 Audio_Pace& pace, int& frame) {
    eng::sdl::RuntimeScriptDriver driver(fake);
    driver.setAway([&](double seconds) { pace.away(seconds); });
    const int frames = opt.frames >= 0 ? opt.frames : kHeadlessFrames;
    for (frame = 1; frame <= frames && !eng::rt().quitRequested(); ++frame) {
        pace.beforeFrame();
        script.play(frame, driver);
        fake->advanceMicros(kFrameMicros);
        eng::rt().frame(static_cast<float>(kFrameMicros) / 1e6f);
        shots.afterFrame(frame, false);
    }
    --frame;
    shots.last(frame, false);
    return 0;
}

int Run_Window(const Host_Options& opt, eng::sdl::Window& window, eng::sdl::InputScript& script, Screenshots& shots, int& frame) {
    using Clock = std::chrono::steady_clock;
    eng::sdl::WindowScriptDriver driver(window);
    const auto interval = std::chrono::microseconds(kFrameMicros);
    auto last = Clock::now();
    auto next = last + interval;
    frame = 0;
    while (window.pumpEvents() && !eng::rt().quitRequested()) {
        if (opt.frames >= 0 && frame >= opt.frames) break;
        if (!eng::rt().animating()) {
            // In the background: no frames, and the next one after it gets dt 0.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            last = Clock::now();
            next = last + interval;
            continue;
        }
        ++frame;
        if (script.play(frame, driver) > 0) window.pumpEvents();
        const auto now = Clock::now();
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
        last = now;
        eng::rt().frame(dt);
        window.present();
        shots.afterFrame(frame, true);
        // Real time at 60 frames a second; a late frame does not make the next ones rush.
        std::this_thread::sleep_until(next);
        next += interval;
        if (Clock::now() > next + interval * 6) next = Clock::now() + interval;
    }
    shots.last(frame, true);
    return 0;
}

// What a tour writes for a screen: "NN_name.png" and "NN_name.txt".
bool Is_Tour_File(const std::string& name) {
    const auto ends = [&](const char* ext) { return name.compare(name.size() - 4, 4, ext) == 0; };
    return name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '_' && (ends(".png") || ends(".txt"));
}

// The pictures of an earlier tour of the entry go first, so none of them passes for this run's.
// Other files in the folder stay.
void Remove_Old_Tour_Files(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!Is_Tour_File(name)) continue;
        if (::unlink((dir + name).c_str()) == 0) {
            ++removed;
        } else {
            std::fprintf(stderr, "cannot remove the old tour picture %s%s: %s\n", dir.c_str(), name.c_str(),
                         std::strerror(errno));
        }
    }
    ::closedir(d);
    if (removed) std::fprintf(stderr, "removed %d files of an earlier tour from %s\n", removed, dir.c_str());
}

// --tour: visits the entry point's screens; each one's picture and node tree go to DIR/ENTRY/.
// `noSound`: why there is no mixer to load the sounds with (empty when there is one).
int Run_Tour_Mode(const Host_Options& opt, eng::FakeClock* fake, Drawing* drawing, const std::string& noSound) {
    const std::string dir = opt.screenshotDir.empty() ? std::string() : opt.screenshotDir + opt.tour + "/";
    if (!dir.empty() && !Make_Dirs(dir)) {
        std::fprintf(stderr, "cannot create the screenshot folder %s: %s\n", dir.c_str(), std::strerror(errno));
        return 1;
    }
    if (!dir.empty()) Remove_Old_Tour_Files(dir);
    int shown = 0;
    // Every screen must read: the checks draw it with the fonts the screenshots use.
    std::unique_ptr<Screen_Check> check;
    if (drawing) check = std::make_unique<Screen_Check>(drawing->text);
    std::map<std::string, std::vector<Screen_Problem>> unreadable;
    std::map<std::string, std::vector<Text_Problem>> texts;
    Tour_Hooks hooks;
    hooks.on_screen = [&](const std::string& screen, eng::Scene* scene) {
        if (check) unreadable[screen] = check->Check(screen, scene);
        if (drawing && drawing->text->ready()) texts[screen] = Check_Texts(scene, *drawing->text);
        if (dir.empty() || !drawing) return;
        char stem[160];
        std::snprintf(stem, sizeof stem, "%s%02d_%s", dir.c_str(), ++shown, screen.c_str());
        std::string error;
        if (drawing->shoot(stem, false, error).empty()) {
            std::fprintf(stderr, "cannot write the screenshot %s.png: %s\n", stem, error.c_str());
        }
        if (FILE* f = std::fopen((std::string(stem) + ".txt").c_str(), "wb")) {
            const std::string tree = Tour_Tree(eng::rt().runningScene());
            std::fwrite(tree.data(), 1, tree.size(), f);
            std::fclose(f);
        }
    };
    const std::vector<Tour_Screen_Result> results = Run_Tour(opt.tour, fake, hooks);
    int problems = 0;
    if (!noSound.empty()) {
        std::printf("tour %s: no sound device (%s): the sounds were not loaded\n", opt.tour.c_str(), noSound.c_str());
        ++problems;
    }
    for (const Tour_Screen_Result& r : results) {
        const std::vector<Text_Problem>& badTexts = texts[r.screen];
        const size_t n = r.missing.size() + r.failed.size() + unreadable[r.screen].size() + badTexts.size();
        std::printf("tour %s: %s%s\n", opt.tour.c_str(), r.screen.c_str(), n ? "" : " ok");
        for (const std::string& m : r.missing)
            std::printf("tour %s: %s: missing %s\n", opt.tour.c_str(), r.screen.c_str(), m.c_str());
        for (const std::string& f : r.failed) std::printf("tour %s: %s: %s\n", opt.tour.c_str(), r.screen.c_str(), f.c_str());
        for (const Screen_Problem& p : unreadable[r.screen]) {
            std::printf("tour %s: %s: unreadable: %s\n", opt.tour.c_str(), r.screen.c_str(), p.Line().c_str());
        }
        for (const Text_Problem& p : badTexts) {
            std::printf("tour %s: %s: text glyph: %s\n", opt.tour.c_str(), r.screen.c_str(), p.Line().c_str());
        }
        problems += static_cast<int>(n);
    }
    std::printf("tour %s: %zu screens, %d problems%s%s\n", opt.tour.c_str(), results.size(), problems,
                dir.empty() ? "" : "; pictures and trees in ", dir.c_str());
    return results.empty() || problems > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures, texts and screenshots come and go in buffers of megabytes. glibc would raise
    // its threshold for mapping a block of its own after the first such buffer is freed, and
    // keep the later ones in a heap it cannot give back; fixed, each goes back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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

    if (!opt.encodeConfig.empty()) {
        std::ifstream in(opt.encodeConfig, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", opt.encodeConfig.c_str());
            return 2;
        }
        std::printf("%s\n", Encode_Config_Reply(std::string(std::istreambuf_iterator<char>(in), {})).c_str());
        return 0;
    }
    if (!opt.tour.empty()) {
        const std::vector<std::string>& entries = Tour_Entries();
        if (std::find(entries.begin(), entries.end(), opt.tour) == entries.end()) {
            std::string names;
            for (const std::string& e : entries) names += (names.empty() ? "" : ", ") + e;
            std::fprintf(stderr, "no tour %s (%s)\n", opt.tour.c_str(), names.c_str());
            return 2;
        }
    }
    if (!opt.configFile.empty() && !std::ifstream(opt.configFile)) {
        std::fprintf(stderr, "cannot read the configuration file %s\n", opt.configFile.c_str());
        return 2;
    }

    eng::sdl::InputScript script;
    if (!opt.scriptFile.empty() && !script.load(opt.scriptFile, error)) {
        std::fprintf(stderr, "script %s: %s\n", opt.scriptFile.c_str(), error.c_str());
        return 2;
    }

    eng::Runtime& rt = eng::rt();
    if (!Make_Dirs(opt.saveDir)) {
        std::fprintf(stderr, "cannot create the save folder %s: %s\n", opt.saveDir.c_str(), std::strerror(errno));
        return 1;
    }
    if (!opt.screenshotDir.empty() && !Make_Dirs(opt.screenshotDir)) {
        std::fprintf(stderr, "cannot create the screenshot folder %s: %s\n", opt.screenshotDir.c_str(), std::strerror(errno));
        return 1;
    }
    rt.files().setWritablePath(opt.saveDir);
    rt.files().setAssetRoot(opt.editedMaps ? opt.saveDir : opt.assetRoots.front());
    for (size_t i = opt.editedMaps ? 0 : 1; i < opt.assetRoots.size(); ++i) rt.files().addAssetRoot(opt.assetRoots[i]);

    // Drawing needs the fonts; what is drawn is laid out with them too, so the window and the
    // screenshots show the real font's line breaks. Runs that draw nothing keep the headless rule.
    // A window draws with OpenGL ES where it can, headless runs with the CPU rasteriser, unless
    // --renderer says which.
    const bool wantWindow = !opt.headless && Display_Available();
    // The window's OpenGL ES context goes last: the renderer draws in it to its end.
    std::unique_ptr<eng::sdl::Window> window;
    std::unique_ptr<Drawing> drawing;
    if (wantWindow) {
        drawing = std::make_unique<Drawing>();
        // One more hold on SDL's video keeps the X libraries it loaded until the process ends;
        // unloading them at exit makes their last allocations look leaked.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (opt.renderer != "soft") {
            window = eng::sdl::Window::openGles(eng::sdl::Window::Options(), &error);
            if (window && !drawing->useGles(error)) window.reset();
            if (!window && opt.renderer == "gles") {
                std::fprintf(stderr, "--renderer gles: no OpenGL ES 2 context (%s)\n", error.c_str());
                return 1;
            }
            if (window) {
                window->setGlFrame(drawing->gles.get());
            } else {
                std::fprintf(stderr, "no OpenGL ES 2 context (%s): drawing with the CPU rasteriser\n", error.c_str());
            }
        }
        if (!window) {
            drawing->useSoft();
            window = eng::sdl::Window::open(*drawing->soft, eng::sdl::Window::Options(), &error);
        }
        if (window) {
            rt.setRenderer(drawing->renderer());
        } else {
            std::fprintf(stderr, "no window (%s): running headless\n", error.c_str());
        }
    }
    if (!window && opt.screenshotDir.empty() && opt.tour.empty()) {
        drawing.reset();
    } else if (!window) {
        drawing = std::make_unique<Drawing>();
        if (opt.renderer == "gles" || opt.renderer == "both") {
            drawing->headlessGl = eng::gles::HeadlessGl::open(&error);
            if (!drawing->headlessGl || !drawing->useGles(error)) {
                std::fprintf(stderr, "--renderer %s: no headless OpenGL ES 2 context (%s)\n", opt.renderer.c_str(),
                             error.c_str());
                return 1;
            }
        }
        if (opt.renderer != "gles") drawing->useSoft();
    }
    rt.setTextMetrics(drawing ? drawing->metrics.get() : nullptr);

    // A tour has every sound it asks for loaded and started by the mixer, so a file it cannot
    // play fails the tour; on SDL's dummy driver unless SDL_AUDIODRIVER names another, and
    // without frames waiting for the device.
    const bool tour = !opt.tour.empty();
    if (tour) setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::sdl::MixerAudio* mixer = nullptr;
    std::string audioError;
    if (window || opt.audio || tour) {
        if (auto audio = eng::sdl::MixerAudio::open(&audioError)) {
            mixer = audio.get();
            rt.audio().setBackend(std::move(audio));
        } else {
            std::fprintf(stderr, "no sound (%s)\n", audioError.c_str());
        }
    }
    eng::FakeClock* fake = nullptr;
    if (!window) {
        // Fake time and real threads race; headless runs do background work in step with the
        // frames, so every run of a script gives the same frames.
        eng::Worker::setMode(eng::Worker::Mode::Inline);
        // Headless time is stepped: every frame is exactly one frame interval, from today's date.
        auto clock = std::make_unique<eng::FakeClock>();
        fake = clock.get();
        fake->setMicros(opt.startTime >= 0 ? opt.startTime * 1000000LL : eng::SystemClock().micros());
        fake->setUtcOffsetMinutes(eng::SystemClock().utcOffsetMinutes(fake->seconds()));
        rt.setClock(std::move(clock));
    }

    Screenshots shots(opt.screenshotDir, opt.every, drawing.get());
    int frame = 0;
    rt.setSceneObserver([&](eng::Scene* s) {
        std::printf("scene %s at frame %d (%.2f s)", Scene_Name(s).c_str(), frame, frame / 60.0);
        if (mixer) std::printf(", audio at sample %llu", static_cast<unsigned long long>(mixer->mixedFrames()));
        std::printf("\n");
        std::fflush(stdout);
        shots.sceneChanged(Scene_Name(s));
    });

    // The phone's host delivers the device language before launch; so does the stand-in.
    if (!Install_Stand_In_Host(opt.hostProfile, opt.language)) {
        std::fprintf(stderr, "unknown host profile %s\n", opt.hostProfile.c_str());
        return 2;
    }
    const bool network = opt.network == 1 || (opt.network < 0 && window);
    std::unique_ptr<eng::HttpTransport> transport;
    if (network) transport = std::make_unique<eng::CurlHttpTransport>();
    if (!opt.configFile.empty()) {
        if (!transport) transport = std::make_unique<eng::OfflineHttpTransport>();
        transport = std::make_unique<Stand_In_Config_Server>(opt.configFile, std::move(transport));
    }
    if (transport) rt.http().setTransport(std::move(transport));
    Game_Entry_Hook();
    rt.application()->onLaunch();
    // Launch clears the game's developer switches; this one is the host's to set.
    if (opt.allStages) g_Match_Stage_DEV = 1;
    // No scene of the game leads to the editor; a maintainer opens it from here.
    if (opt.editor) rt.replaceScene(Tour_Editor_Scene());
    if (window && !rt.viewTitle().empty()) window->setTitle(rt.viewTitle());

    if (tour) {
        const int code = Run_Tour_Mode(opt, fake, drawing.get(), mixer ? std::string() : audioError);
        rt.reset();
        drawing.reset();
        return code;
    }
    if (window) {
        Run_Window(opt, *window, script, shots, frame);
    } else {
        Audio_Pace pace(mixer, 60);
        Run_Headless(opt, fake, script, shots, pace, frame);
    }
    std::printf("stopped after %d frames in %s\n", frame, Scene_Name(rt.runningScene()).c_str());
    if (shots.enabled()) std::fprintf(stderr, "wrote %d screenshots to %s\n", shots.written(), opt.screenshotDir.c_str());
    std::fflush(stdout);

    // The scenes go first (they may still hold actions and sounds), then what they drew with,
    // then the context it drew in.
    rt.reset();
    if (drawing) drawing->gles.reset();
    window.reset();
    drawing.reset();
    return 0;
}
