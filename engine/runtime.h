// The runtime: the one place that knows the frame order, the running scene and the services.
//
// One frame, in this order:
//   1. drain the main-thread queue (host callbacks, HTTP completions)
//   2. advance actions by dt
//   3. advance skeletons by dt (completion listeners fire here)
//   4. run the per-frame schedules, in registration order
//   5. advance a running scene transition; apply a pending scene switch
//   6. release the autoreleased objects nobody adopted
//   7. draw
// An action started during a frame takes its first step in the next frame.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class Audio;
class Clock;
class Files;
class Http;
class Platform;
class FrameStore;
class TextureStore;
class InputRouter;

struct Transition {
    enum class Kind { None, Fade };
    Kind kind = Kind::None;
    float duration = 0;
    Color3 color = Color3::black();
    static Transition none() { return {}; }
    static Transition fade(float seconds, Color3 c = Color3::black()) {
        Transition t;
        t.kind = Kind::Fade;
        t.duration = seconds;
        t.color = c;
        return t;
    }
};

// The engine's view of the application (the game's AppDelegate derives it).
class Application {
public:
    virtual ~Application() = default;
    virtual bool onLaunch() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    struct GLAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    virtual GLAttributes glAttributes() const { return {}; }
};

enum class FitPolicy { ExactFit };

class Runtime {
public:
    static Runtime& get();
    // False once the runtime has been destroyed at program exit (late node destructors check it).
    static bool alive();

    // Forget every scene, schedule, action and queued task, and restore default services.
    // Tests call it between cases.
    void reset();

    // ---- display ----
    void setFrameSize(Size pixels) { display_.frameSize = pixels; }
    Size frameSize() const { return display_.frameSize; }
    void setDesignResolution(Size design, FitPolicy fit) {
        display_.designSize = design;
        display_.fit = fit;
    }
    Size designSize() const { return display_.designSize; }
    void setContentScale(float s) { display_.contentScale = s; }
    float contentScale() const { return display_.contentScale; }
    void setAnimationInterval(double seconds) { display_.interval = seconds; }
    double animationInterval() const { return display_.interval; }
    bool hasView() const { return display_.hasView; }
    void createView(const std::string& title) {
        display_.hasView = true;
        display_.viewTitle = title;
    }
    const std::string& viewTitle() const { return display_.viewTitle; }
    // The language of the texts the game shows (a tag such as "ko" or "zh-Hans"; empty: none
    // given). Labels take it when their text is set, and it picks their font.
    void setTextLanguage(const std::string& tag) { display_.textLanguage = tag; }
    const std::string& textLanguage() const { return display_.textLanguage; }
    // View pixels (origin top-left) to design units (origin bottom-left), exact fit.
    Vec2 viewToDesign(Vec2 px) const;

    // ---- the application object (created by the entry hook, owned here) ----
    void setApplication(std::unique_ptr<Application> app) { app_ = std::move(app); }
    Application* application() const { return app_.get(); }

    // ---- scenes ----
    void runWithScene(Scene* s);
    // Deferred to the end of the frame; during a transition it waits for the transition's end.
    void replaceScene(Scene* s, Transition t = Transition::none());
    Scene* runningScene() const { return running_; }
    Scene* outgoingScene() const { return outgoing_; }
    bool inTransition() const { return outgoing_ != nullptr; }
    float transitionProgress() const;  // 0..1 while fading, else 1
    // Told whenever a scene becomes the running one (hosts print scene changes).
    void setSceneObserver(std::function<void(Scene*)> fn) { hooks_.sceneObserver = std::move(fn); }

    // ---- frame loop ----
    void stopAnimation();   // background: no frames
    void startAnimation();  // foreground: the next frame's dt is 0
    bool animating() const { return loop_.animating; }
    void end() { loop_.quit = true; }
    bool quitRequested() const { return loop_.quit; }
    void frame(float dt);
    uint64_t frameCount() const { return loop_.frameCount; }
    float lastDelta() const { return loop_.lastDt; }

    // Thread-safe; runs fn on the main thread before the next frame's updates, in arrival order.
    void postToMain(std::function<void()> fn);
    void drainMainQueue();

    // ---- rendering ----
    void setRenderer(Renderer* r) { hooks_.renderer = r; }  // not owned; null draws nothing
    Renderer* renderer() const { return hooks_.renderer; }
    void drawFrame();
    void setTextMetrics(const TextMetrics* m) { hooks_.metrics = m; }  // not owned; null: headless rule
    const TextMetrics& textMetrics() const;

    // ---- services (defaults are headless; tests and hosts replace them) ----
    Clock& clock();
    Files& files();
    Audio& audio();
    Http& http();
    Platform& platform();
    FrameStore& frames();
    TextureStore& textures();
    InputRouter& input();
    void setClock(std::unique_ptr<Clock> c);
    void setFiles(std::unique_ptr<Files> f);
    void setAudio(std::unique_ptr<Audio> a);
    void setHttp(std::unique_ptr<Http> h);
    void setPlatform(std::unique_ptr<Platform> p);

    // ---- used by Node ----
    void addAction(Node* target, Action* a);
    void removeAction(Node* target, Action* a);
    void removeActionsByTag(Node* target, int tag);
    void removeAllActions(Node* target);
    int actionCount(const Node* target) const;
    void addSchedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval);
    void removeSchedule(Node* target, const std::string& key);
    void removeAllSchedules(Node* target);
    void nodeDestroyed(Node* n);

    ~Runtime();

private:
    Runtime();
    void installDefaultServices();  // the constructor's and reset()'s
    void stepActions(float dt);
    void stepSchedules(float dt);
    void stepTransition(float dt);
    void applyPendingScene();
    void enterScene(Scene* s);
    void exitScene(Scene* s);

    // The plain state reset() restores, each part with its defaults written once here.
    struct Display {
        Size frameSize{480, 800};
        Size designSize{480, 800};
        FitPolicy fit = FitPolicy::ExactFit;
        float contentScale = 1;
        double interval = 1.0 / 60;
        bool hasView = false;
        std::string viewTitle;
        std::string textLanguage;
    };
    struct Loop {
        bool animating = true;
        bool zeroNextDt = false;
        bool quit = false;
        uint64_t frameCount = 0;
        float lastDt = 0;
    };
    // What a host or test plugs in (none of it owned).
    struct Hooks {
        Renderer* renderer = nullptr;
        const TextMetrics* metrics = nullptr;
        std::function<void(Scene*)> sceneObserver;
    };
    Display display_;
    Loop loop_;
    Hooks hooks_;

    std::unique_ptr<Application> app_;
    Scene* running_ = nullptr;
    Scene* outgoing_ = nullptr;
    Transition transition_;
    float transitionElapsed_ = 0;  // set whenever outgoing_ is
    Scene* pending_ = nullptr;
    Transition pendingTransition_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    struct ScheduleEntry;
    ActionList* actionList(Node* target);
    static void compact(ActionList* e);
    void changedInStep(ActionList* e);
    // Every node's action list comes from here, made by the chunk, and goes back when the node
    // dies; a list stays with its node between runs and holds a few actions in itself, so that
    // running actions allocates nothing once warm.
    std::vector<std::unique_ptr<ActionList[]>> actionChunks_;
    std::vector<ActionList*> freeActionLists_;
    std::vector<ActionList*> listed_;  // the lists with actions, in the order they got them
    std::vector<Node*> stepTargets_;   // held through a step, kept between frames
    std::vector<uint8_t> keep_;        // per list stepped: whether it stays listed
    std::vector<ActionList*> changedInStep_;
    uint64_t runSerial_ = 0;  // counts the actions run on nodes
    int stepDepth_ = 0;
    std::vector<std::unique_ptr<ScheduleEntry>> schedules_;

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<FrameStore> frames_;
    std::unique_ptr<TextureStore> textures_;
    std::unique_ptr<InputRouter> input_;
};

inline Runtime& rt() { return Runtime::get(); }

}  // namespace eng
