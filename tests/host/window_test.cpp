// The desktop window under a virtual X server (Xvfb, started here): scripted mouse input
// reaches the game in design units, the window shows exactly what the offscreen renderer
// draws, stretches it to its size, and focus changes move the app to the background.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <fcntl.h>

#include "engine/gles/gles_renderer.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/sdl/input_script.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/sdl/window.h"
#include "engine/sprite.h"
#include "engine/textfield.h"
#include "host/Host_Process.h"
#include "support/Test_Env.h"

namespace {

using eng::Color4;
using eng::Vec2;

// Takes PATH one colon-separated entry at a time and stops at the first directory holding an
// executable of that name. With "/a:/b", start is 0 and then 3; the second find returns npos, so
// the loop ends once "/b" has been tried.
bool On_Path(const char* name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The bound is <= because a trailing colon leaves start equal to the size. substr accepts that
    // position and gives an empty entry, which the next test passes over.
    while (start <= p.size()) {
        size_t colon = p.find(':', start);
        std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// One Xvfb for the whole test program, on a display number it picks itself (other test
// programs may run their own at the same time), stopped when the program ends.
class Xvfb {
public:
    // Built on the first call, so the server starts only when a test needs it; being static, it is
    // destroyed at program exit, which stops the server.
    static Xvfb& get() {
        static Xvfb x;
        return x;
    }
    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }

    ~Xvfb() {
        // pid_ is still -1 when Xvfb was not found, the pipe failed or fork failed. kill with -1
        // would signal every process this user may signal, so the guard has to stay.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

private:
    // A constructor cannot return a failure, so each early return leaves ok_ false and puts the
    // cause in reason_, which the tests print when they skip.
    Xvfb() {
        if (!On_Path("Xvfb")) {
            reason_ = "Xvfb is not installed (package xvfb)";
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            reason_ = "no pipe";
            return;
        }
        // Both processes now hold both ends of the pipe. The child keeps the write end for the
        // server, the parent the read end, and each closes the other.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with us, even if we crash
            ::close(fds[0]);
            // Keeps the server's own messages out of the test output. If /dev/null cannot be
            // opened the server still runs, only noisily.
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            // With -displayfd the server picks a free display and writes its number and a newline
            // to this descriptor, which pipe() leaves open across exec. If exec fails, _exit ends
            // the child without running the exit handlers and static destructors it inherited from
            // the test program.
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            reason_ = "cannot start Xvfb";
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Waits up to ten seconds for each byte; "99" and a newline give the display ":99". The
        // parent has closed its write end by now, so a child that dies without reporting causes
        // end of file and ends the loop at once instead of by timeout.
        while (::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        // Reached by timeout, by a failed exec and by a server that quit early. pid_ stays set, so
        // the destructor still stops and reaps the child.
        if (number.empty()) {
            reason_ = "Xvfb did not report its display";
            return;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        // Held for the whole run, so SDL keeps the X libraries loaded between windows.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason_ = std::string("SDL video on Xvfb: ") + SDL_GetError();
            return;
        }
        ok_ = true;
    }

    // -1 means there is no child to stop.
    pid_t pid_ = -1;
    bool ok_ = false;
    std::string reason_;
};

// Writes each touch and key release as one line of text in seen, so a test can compare a whole
// input sequence, order included, in a single check.
class Touch_Recorder : public eng::Layer {
public:
    bool init() override {
        if (!eng::Layer::init()) return false;
        setTouchEnabled(true);
        setKeysEnabled(true);
        return true;
    }
    // The comma expression records first and then returns true. The tests expect the moves and the
    // end of the same touch to arrive here too.
    bool onTouchBegan(const eng::Touch& t) override { return add("began", t.location), true; }
    void onTouchMoved(const eng::Touch& t) override { add("moved", t.location); }
    void onTouchEnded(const eng::Touch& t) override { add("ended", t.location); }
    void onTouchCancelled(const eng::Touch& t) override { add("cancelled", t.location); }
    void onKeyReleased(eng::Key k) override { seen.push_back(k == eng::Key::Back ? "back" : "other"); }
    std::vector<std::string> seen;

private:
    // Rounds to whole design units, so (240, 400) becomes "began 240 400" and small fractions from
    // window scaling do not disturb the comparison.
    void add(const char* what, Vec2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %.0f %.0f", what, p.x, p.y);
        seen.push_back(buf);
    }
};

// Counts the moves to and from the background, and stops and restarts the animation with them, so
// a test can check both the counters and the runtime's animating().
class Recording_App : public eng::Application {
public:
    bool onLaunch() override { return true; }
    void onBackground() override {
        ++backgrounds;
        eng::rt().stopAnimation();
    }
    void onForeground() override {
        ++foregrounds;
        eng::rt().startAnimation();
    }
    int backgrounds = 0, foregrounds = 0;
};

// Sets up the renderers and the app; each test then calls Open for a window of its own size and
// kind. The design stays 480 by 800 whatever the window measures.
class Window_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        // Skipping returns from SetUp here, yet TearDown still runs. The pointers below are then
        // null, which its reset calls accept.
        if (!Xvfb::get().ok()) GTEST_SKIP() << Xvfb::get().reason();
        // One text rasteriser serves every renderer of the fixture, so glyphs have the same source
        // whichever of them draws.
        text = std::make_shared<eng::sdl::TextRaster>();
        fb = std::make_unique<eng::sdl::SoftRenderer>(480, 800, text);
        offscreen = std::make_unique<eng::sdl::SoftRenderer>(480, 800, text);
        auto app = std::make_unique<Recording_App>();
        // The runtime takes ownership on the next line. This plain pointer only reads the counters
        // and must not be used once the runtime has dropped the app.
        this->app = app.get();
        eng::rt().setApplication(std::move(app));
    }
    void TearDown() override {
        // The runtime was given a plain pointer, so it has to let go of the renderer before the
        // renderer is destroyed.
        eng::rt().setRenderer(nullptr);
        // The scenes' textures go before the renderer, and it goes before its context.
        test::Engine_Test::TearDown();
        gles.reset();
        window.reset();
    }
    // gles: an OpenGL ES context drawn into by our GL renderer; else the software renderer's window.
    void Open(int w, int h, bool withGles = false) {
        eng::sdl::Window::Options o;
        o.width = w;
        o.height = h;
        std::string error;
        if (withGles) {
            window = eng::sdl::Window::openGles(o, &error);
            ASSERT_TRUE(window) << error;
            // Must follow openGles, because a GL renderer can create its objects only with a
            // context current. It gets the design size, not w and h; the window does the
            // stretching.
            gles = eng::gles::GlesRenderer::create(480, 800, text, &error);
            ASSERT_TRUE(gles) << error;
            window->setGlFrame(gles.get());
            eng::rt().setRenderer(gles.get());
            return;
        }
        window = eng::sdl::Window::open(*fb, o, &error);
        ASSERT_TRUE(window) << error;
        eng::rt().setRenderer(fb.get());
    }
    // A scene with something of every kind to draw, and the recorder on top.
    Touch_Recorder* Show_Scene() {
        eng::Scene* scene = eng::create<eng::Scene>();
        scene->addChild(eng::ColorLayer::make(Color4(30, 60, 90, 255)));
        eng::Sprite* panel = eng::Sprite::make();
        // No texture is loaded: the rectangle gives the sprite its size and the colour its look.
        // The tilt set below adds slanted edges to the frames that are compared.
        panel->setTextureRect(eng::Rect(0, 0, 200, 120));
        panel->setColor(eng::Color3(244, 237, 200));
        panel->setRotation(15);
        panel->setPosition(240, 500);
        scene->addChild(panel);
        eng::Label* l = eng::Label::make("Quillon 123", "Arial", 28);
        l->setPosition(240, 300);
        scene->addChild(l);
        Touch_Recorder* rec = eng::create<Touch_Recorder>();
        scene->addChild(rec, 10);
        eng::rt().runWithScene(scene);
        return rec;
    }
    // One frame as the host runs it: script, events, update and draw, present.
    void Frame(eng::sdl::InputScript* script, int n) {
        // The order matters: the script queues its input for frame n, pumpEvents delivers it, step
        // updates and draws, and present shows the result. Pumping before the script would deliver
        // its input a frame late.
        eng::sdl::WindowScriptDriver driver(*window);
        if (script) script->play(n, driver);
        window->pumpEvents();
        step(1, 16);
        window->present();
    }

    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::SoftRenderer> fb, offscreen;
    std::unique_ptr<eng::sdl::Window> window;
    std::unique_ptr<eng::gles::GlesRenderer> gles;
    // Owned by the runtime, not by the fixture.
    Recording_App* app = nullptr;
};

TEST_F(Window_Test, ScriptedMouseAndKeysReachTheGameInDesignUnits) {
    Open(480, 800);
    Touch_Recorder* rec = Show_Scene();
    eng::sdl::InputScript script;
    std::string error;
    // Each line starts with the frame it fires on. The drag covers (100, 50) in two moves, so it
    // passes (150, 125) on its way to (200, 150). Ten frames are enough for the key on frame 9 to
    // arrive.
    ASSERT_TRUE(script.parse("2 tap 240 400\n4 drag 100 100 200 150 2\n9 back\n", error)) << error;
    for (int f = 1; f <= 10; ++f) Frame(&script, f);
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"began 240 400", "ended 240 400", "began 100 100", "moved 150 125",
                                                   "moved 200 150", "ended 200 150", "back"}));
    EXPECT_EQ(eng::rt().frameSize(), eng::Size(480, 800));
}

// The window shows its renderer's frame as drawn, and stretches it to both axes of its size.
class Window_Display_Test : public Window_Test, public ::testing::WithParamInterface<bool> {};

// Runs once for each kind of window. The software window is checked against a second software
// renderer drawing the same scene, the GL window against its own renderer's snapshot.
TEST_P(Window_Display_Test, WindowShowsExactlyTheOffscreenFrame) {
    Open(480, 800, GetParam());
    Show_Scene();
    for (int f = 1; f <= 3; ++f) Frame(nullptr, f);
    EXPECT_EQ(window->gles(), GetParam());
    std::optional<eng::Image> shown = window->readBack();
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->width, 480);
    ASSERT_EQ(shown->height, 800);
    const eng::Image drawn = gles ? gles->snapshot() : offscreen->snapshot();
    if (!gles) {
        // Only a draw, with no step before it, so the scene has not moved on since the window last
        // showed it.
        eng::rt().setRenderer(offscreen.get());
        eng::rt().drawFrame();
    }
    const eng::Image& want = gles ? drawn : offscreen->snapshot();
    int differ = 0;
    for (size_t i = 0; i < want.rgba.size(); ++i) {
        // Counts colour bytes, not pixels, and allows each to be off by one for rounding.
        if (std::abs(int(want.rgba[i]) - int(shown->rgba[i])) > 1) ++differ;
    }
    EXPECT_EQ(differ, 0);
    // The frame is not blank: panel, text and background all differ from each other.
    auto at = [&](Vec2 p) {
        // Design y grows upwards while image rows run from the top, so (240, 500) is row 300 and
        // byte (300 * 480 + 240) * 4 = 576960. y must be above 0, since 0 would give row 800, one
        // past the last.
        const uint8_t* q = &want.rgba[(static_cast<size_t>(800 - p.y) * 480 + static_cast<size_t>(p.x)) * 4];
        return Color4(q[0], q[1], q[2], q[3]);
    };
    EXPECT_FALSE(at({240, 500}) == at({20, 20}));
}

TEST_P(Window_Display_Test, StretchedWindowFitsBothAxesAndMapsTheMouseBack) {
    Open(240, 600, GetParam());  // x halved, y three quarters
    eng::Scene* scene = eng::create<eng::Scene>();
    // Red fills the left half and blue the lower right quarter. The upper right stays undrawn, so
    // a swapped or flipped axis shows up in the colours.
    scene->addChild(eng::ColorLayer::make(Color4(255, 0, 0, 255), eng::Size(240, 800)));
    eng::ColorLayer* right = eng::ColorLayer::make(Color4(0, 0, 255, 255), eng::Size(240, 400));
    right->setPosition(240, 0);
    scene->addChild(right);
    Touch_Recorder* rec = eng::create<Touch_Recorder>();
    scene->addChild(rec, 10);
    eng::rt().runWithScene(scene);
    // frameSize follows the window, not the 480 by 800 design.
    EXPECT_EQ(eng::rt().frameSize(), eng::Size(240, 600));
    eng::sdl::InputScript script;
    std::string error;
    // The point scales to 120 * 0.5 = 60 across and 200 * 0.75 = 150 up, both whole pixels, so the
    // way to the window and back loses nothing.
    ASSERT_TRUE(script.parse("1 tap 120 200\n", error));
    for (int f = 1; f <= 3; ++f) Frame(&script, f);
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"began 120 200", "ended 120 200"}));

    std::optional<eng::Image> shown = window->readBack();
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->width, 240);
    ASSERT_EQ(shown->height, 600);
    auto at = [&](int x, int y) {
        const uint8_t* p = &shown->rgba[(static_cast<size_t>(y) * 240 + x) * 4];
        return Color4(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(60, 300), Color4(255, 0, 0, 255));   // left half of the design
    // Row 500 is design row 500 / 0.75, about 667 from the top or 133 above the bottom, inside the
    // blue layer's height of 400.
    EXPECT_EQ(at(180, 500), Color4(0, 0, 255, 255));  // right half, bottom half
    // Row 100 is about 667 above the bottom, over the blue layer, so the cleared background shows
    // as opaque black.
    EXPECT_EQ(at(180, 100), Color4(0, 0, 0, 255));    // right half, top half: nothing drawn
}

INSTANTIATE_TEST_SUITE_P(Renderers, Window_Display_Test, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Gles" : "Soft"; });

TEST_F(Window_Test, FocusAndMinimiseMoveTheAppToTheBackgroundAndBack) {
    Open(480, 800);
    Touch_Recorder* rec = Show_Scene();
    // There is no release, so a touch is still down when the focus goes. The recorder must see it
    // cancelled at its last point, not left without an end.
    window->pushMouse(eng::sdl::Window::Mouse::Press, Vec2(50, 60));
    window->pumpEvents();
    window->pushFocus(false);
    window->pumpEvents();
    EXPECT_EQ(app->backgrounds, 1);
    EXPECT_TRUE(window->inBackground());
    EXPECT_FALSE(eng::rt().animating());
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"began 50 60", "cancelled 50 60"}));
    window->pushFocus(false);  // already away: nothing more
    window->pumpEvents();
    EXPECT_EQ(app->backgrounds, 1);
    window->pushFocus(true);
    window->pumpEvents();
    EXPECT_EQ(app->foregrounds, 1);
    EXPECT_TRUE(eng::rt().animating());

    eng::sdl::WindowScriptDriver driver(*window);
    // A single pump takes the app away and back again, so both counters go up by one.
    driver.background(0.05);
    window->pumpEvents();
    EXPECT_EQ(app->backgrounds, 2);
    EXPECT_EQ(app->foregrounds, 2);
}

TEST_F(Window_Test, KeysTypeIntoATextFieldWhileItHoldsTheKeyboard) {
    Open(480, 800);
    Touch_Recorder* rec = Show_Scene();
    eng::TextField* field = eng::TextField::make("code", "Arial", 20);
    eng::rt().runningScene()->addChild(field);
    field->beginInput();
    window->pumpEvents();
    // Typed text reaches SDL programs as its own event, apart from key presses, so it is built by
    // hand. windowID addresses it to the window under test.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window->id();
    std::snprintf(e.text.text, sizeof e.text.text, "ab");
    SDL_PushEvent(&e);
    window->pushKey(SDLK_BACKSPACE);
    window->pumpEvents();
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(rec->seen.empty());  // Backspace edited the text; it was no back key
    window->pushKey(SDLK_RETURN);
    window->pumpEvents();
    EXPECT_FALSE(field->editing());
    // Gives the window a turn after editing has ended. The next Backspace must count as the back
    // key again.
    window->pumpEvents();
    window->pushKey(SDLK_BACKSPACE);
    window->pumpEvents();
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"back"}));
}

// The host's window draws with OpenGL ES when it gets a context; when it cannot, it says so in
// one line and draws with the CPU rasteriser, unless OpenGL ES was asked for.
TEST(Window_Host, DrawsWithGlesWhereItCanElseWithTheCpuRasteriser) {
    // Creating the server also sets DISPLAY in this process, where the host programs started below
    // can inherit it.
    if (!Xvfb::get().ok()) GTEST_SKIP() << Xvfb::get().reason();
    test::Temp_Dir dir;
    const std::string args = "--frames 3 --offline --save-dir " + dir.path();
    // SDL finds no OpenGL library, through GLX or EGL.
    const std::string noGl = "SDL_AUDIODRIVER=dummy SDL_OPENGL_LIBRARY=/nonexistent SDL_VIDEO_EGL_DRIVER=/nonexistent";
    // says is text the output must contain; null means the output must not mention OpenGL at all.
    struct Case {
        const char* name;
        std::string env, renderer;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"by default", "SDL_AUDIODRIVER=dummy", "", 0, "drawing with OpenGL ES ("},
        {"without OpenGL", noGl, "", 0, "): drawing with the CPU rasteriser"},
        {"soft asked for", "SDL_AUDIODRIVER=dummy", "--renderer soft", 0, nullptr},
        {"gles asked for without OpenGL", noGl, "--renderer gles", 1, "--renderer gles: no OpenGL ES 2 context"},
    };
    for (const Case& c : cases) {
        const test::Run_Result r = test::Run_Host(args + " " + c.renderer, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ":\n" << r.output;
        if (c.says) {
            EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ":\n" << r.output;
        } else {
            EXPECT_EQ(r.output.find("OpenGL"), std::string::npos) << c.name << ":\n" << r.output;
        }
        if (c.exitCode == 0) {
            EXPECT_NE(r.output.find("stopped after 3 frames"), std::string::npos) << c.name << ":\n" << r.output;
            // A host that fell back to running without a window could also finish its three
            // frames, so that has to be ruled out separately.
            EXPECT_EQ(r.output.find("running headless"), std::string::npos) << c.name << ":\n" << r.output;
        }
    }
}

}  // namespace
