#include "engine/runtime.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace eng {

namespace {
bool g_alive = false;
const HeadlessTextMetrics g_headlessMetrics;
constexpr float kTransitionEpsilon = 1e-4f;

// An action leaving the runtime: it stops, then loses the runtime's reference.
void retire(Action* a) {
    a->stop();
    a->release();
}
void retire(const std::vector<Action*>& actions) {
    for (Action* a : actions) retire(a);
}
}  // namespace

struct Runtime::ActionEntry {
    Node* target = nullptr;  // null once the node is gone
    std::vector<Action*> actions;
};

struct Runtime::StepSlice {
    ActionEntry* entry;
    Node* target;  // as it was when the step began
    size_t first, count;  // its actions in the step's snapshot
};

struct Runtime::ScheduleEntry {
    Node* target = nullptr;  // null once removed
    std::string key;
    std::function<void(float)> fn;
    float interval = 0;
    float elapsed = 0;
};

Runtime& Runtime::get() {
    static Runtime r;
    return r;
}

bool Runtime::alive() { return g_alive; }

Runtime::Runtime() {
    g_alive = true;
    installDefaultServices();
}

Runtime::~Runtime() { g_alive = false; }

void Runtime::reset() {
    input_->forget();
    Scene* scenes[3] = {pending_, outgoing_, running_};
    pending_ = outgoing_ = running_ = nullptr;
    for (Scene* s : scenes) {
        if (s) exitScene(s);
    }
    autorelease::drain();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    for (auto& e : actions_) retire(e->actions);
    actions_.clear();
    actionIndex_.clear();
    schedules_.clear();
    installDefaultServices();
    display_ = Display();
    loop_ = Loop();
    hooks_ = Hooks();
    app_.reset();
}

void Runtime::installDefaultServices() {
    frames_ = std::make_unique<FrameStore>();
    textures_ = std::make_unique<TextureStore>();
    clock_ = std::make_unique<SystemClock>();
    files_ = std::make_unique<Files>();
    audio_ = std::make_unique<Audio>();
    http_ = std::make_unique<Http>();
    platform_ = std::make_unique<Platform>();
    input_ = std::make_unique<InputRouter>();
}

Vec2 Runtime::viewToDesign(Vec2 px) const {
    const Size frame = display_.frameSize, design = display_.designSize;
    float fx = frame.w > 0 ? design.w / frame.w : 1;
    float fy = frame.h > 0 ? design.h / frame.h : 1;
    return {px.x * fx, (frame.h - px.y) * fy};
}

// ---------------- scenes ----------------

void Runtime::enterScene(Scene* s) {
    if (hooks_.sceneObserver) hooks_.sceneObserver(s);
    s->onEnter();
}

void Runtime::exitScene(Scene* s) {
    if (s->running()) s->onExit();
    s->release();
}

void Runtime::runWithScene(Scene* s) {
    if (!s) return;
    if (running_) {
        replaceScene(s);
        return;
    }
    s->retain();
    running_ = s;
    enterScene(s);
    s->onEnterDone();
}

void Runtime::replaceScene(Scene* s, Transition t) {
    if (!s) return;
    s->retain();
    if (pending_) {
        log("===>> engine: a scene switch replaced an earlier one in the same frame");
        pending_->release();
    }
    pending_ = s;
    pendingTransition_ = t;
}

float Runtime::transitionProgress() const {
    if (!outgoing_ || transition_.duration <= 0) return 1;
    return std::min(1.0f, transitionElapsed_ / transition_.duration);
}

void Runtime::applyPendingScene() {
    if (!pending_ || outgoing_) return;
    Scene* s = pending_;
    Transition t = pendingTransition_;
    pending_ = nullptr;
    input_->forget();
    if (!running_) {
        running_ = s;
        enterScene(s);
        s->onEnterDone();
        return;
    }
    if (t.kind == Transition::Kind::None || t.duration <= 0) {
        Scene* old = running_;
        running_ = s;
        exitScene(old);
        enterScene(s);
        s->onEnterDone();
        return;
    }
    outgoing_ = running_;
    running_ = s;
    transition_ = t;
    transitionElapsed_ = 0;
    enterScene(s);
}

void Runtime::stepTransition(float dt) {
    if (!outgoing_) return;
    transitionElapsed_ += dt;
    if (transitionElapsed_ + kTransitionEpsilon < transition_.duration) return;
    Scene* old = outgoing_;
    outgoing_ = nullptr;
    exitScene(old);
    if (running_) running_->onEnterDone();
}

// ---------------- frame loop ----------------

void Runtime::stopAnimation() { loop_.animating = false; }

void Runtime::startAnimation() {
    loop_.animating = true;
    loop_.zeroNextDt = true;
}

void Runtime::postToMain(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Runtime::drainMainQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
}

void Runtime::frame(float dt) {
    if (!loop_.animating) return;
    if (loop_.zeroNextDt) {
        dt = 0;
        loop_.zeroNextDt = false;
    }
    if (dt < 0) dt = 0;
    loop_.lastDt = dt;
    ++loop_.frameCount;
    drainMainQueue();
    stepActions(dt);
    Skeleton::stepAll(dt);
    stepSchedules(dt);
    stepTransition(dt);
    applyPendingScene();
    autorelease::drain();
    drawFrame();
}

void Runtime::drawFrame() {
    if (!hooks_.renderer) return;
    Renderer& r = *hooks_.renderer;
    r.beginFrame(Color4(0, 0, 0, 255));
    if (outgoing_) {
        float p = transitionProgress();
        Scene* shown = p < 0.5f ? outgoing_ : running_;
        float a = p < 0.5f ? p * 2 : (1 - p) * 2;
        if (shown) shown->visit(r, Affine::identity());
        Color3 c = transition_.color;
        r.drawOverlay(Color4(c, static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f)));
    } else if (running_) {
        running_->visit(r, Affine::identity());
    }
    r.endFrame();
}

const TextMetrics& Runtime::textMetrics() const { return hooks_.metrics ? *hooks_.metrics : g_headlessMetrics; }

// ---------------- actions ----------------

void Runtime::addAction(Node* target, Action* a) {
    ActionEntry* entry = nullptr;
    auto found = actionIndex_.find(target);
    if (found != actionIndex_.end()) {
        entry = found->second;
    } else {
        actions_.push_back(std::make_unique<ActionEntry>());
        entry = actions_.back().get();
        entry->target = target;
        actionIndex_[target] = entry;
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), a) != entry->actions.end()) return;
    a->retain();
    entry->actions.push_back(a);
    a->start(target);
}

void Runtime::removeAction(Node* target, Action* a) {
    auto found = actionIndex_.find(target);
    if (found != actionIndex_.end()) {
        ActionEntry* e = found->second;
        auto it = std::find(e->actions.begin(), e->actions.end(), a);
        if (it == e->actions.end()) return;
        e->actions.erase(it);
        retire(a);
    }
}

void Runtime::removeActionsByTag(Node* target, int tag) {
    auto found = actionIndex_.find(target);
    if (found != actionIndex_.end()) {
        ActionEntry* e = found->second;
        std::vector<Action*> gone;
        auto it = std::remove_if(e->actions.begin(), e->actions.end(), [&](Action* a) {
            if (a->tag() != tag) return false;
            gone.push_back(a);
            return true;
        });
        e->actions.erase(it, e->actions.end());
        retire(gone);
    }
}

void Runtime::removeAllActions(Node* target) {
    auto found = actionIndex_.find(target);
    if (found == actionIndex_.end()) return;
    std::vector<Action*> gone;
    gone.swap(found->second->actions);
    retire(gone);
}

int Runtime::actionCount(const Node* target) const {
    auto found = actionIndex_.find(target);
    return found == actionIndex_.end() ? 0 : static_cast<int>(found->second->actions.size());
}

void Runtime::stepActions(float dt) {
    // Snapshot every list first: an action started by a callback during this step (on any
    // node) takes its first step in the next frame. The snapshot lives in buffers kept from
    // frame to frame (every running piece has a list; copying each one cost an allocation per
    // node per frame). They are taken out of the members while in use, so a step run from a
    // callback gets buffers of its own.
    std::vector<StepSlice> work;
    std::vector<Action*> snapshot;
    work.swap(stepWork_);
    snapshot.swap(stepSnapshot_);
    work.clear();
    snapshot.clear();
    for (auto& e : actions_) {
        if (!e->target || e->actions.empty()) continue;
        work.push_back({e.get(), e->target, snapshot.size(), e->actions.size()});
        e->target->retain();
        // One by one: most lists hold a single action, too short to be worth a block copy.
        for (Action* a : e->actions) {
            snapshot.push_back(a);
            a->retain();
        }
    }
    for (const StepSlice& w : work) {
        ActionEntry* e = w.entry;
        if (!e->target || !e->target->running()) continue;
        for (size_t i = w.first; i < w.first + w.count; ++i) {
            Action* a = snapshot[i];
            if (!e->target) break;  // the node went away during a callback
            auto it = std::find(e->actions.begin(), e->actions.end(), a);
            if (it == e->actions.end()) continue;  // stopped by an earlier callback
            a->step(dt);
            if (a->isDone()) {
                it = std::find(e->actions.begin(), e->actions.end(), a);
                if (it != e->actions.end()) {
                    e->actions.erase(it);
                    retire(a);
                }
            }
        }
    }
    for (Action* a : snapshot) a->release();
    for (const StepSlice& w : work) w.target->release();
    work.clear();
    snapshot.clear();
    stepWork_.swap(work);
    stepSnapshot_.swap(snapshot);
    // Drop entries with nothing left to run; the index goes with them.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [this](const std::unique_ptr<ActionEntry>& e) {
                                      if (e->target && !e->actions.empty()) return false;
                                      if (e->target) actionIndex_.erase(e->target);
                                      return true;
                                  }),
                   actions_.end());
}

// ---------------- schedules ----------------

void Runtime::addSchedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval) {
    for (auto& s : schedules_) {
        if (s->target == target && s->key == key) {
            s->fn = std::move(fn);
            s->interval = interval;
            return;
        }
    }
    auto e = std::make_unique<ScheduleEntry>();
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = interval;
    schedules_.push_back(std::move(e));
}

void Runtime::removeSchedule(Node* target, const std::string& key) {
    for (auto& s : schedules_) {
        if (s->target == target && s->key == key) s->target = nullptr;
    }
}

void Runtime::removeAllSchedules(Node* target) {
    for (auto& s : schedules_) {
        if (s->target == target) s->target = nullptr;
    }
}

void Runtime::stepSchedules(float dt) {
    const size_t count = schedules_.size();
    for (size_t i = 0; i < count && i < schedules_.size(); ++i) {
        ScheduleEntry* s = schedules_[i].get();
        Node* target = s->target;
        if (!target || !target->running()) continue;
        if (s->interval > 0) {
            s->elapsed += dt;
            if (s->elapsed + 1e-6f < s->interval) continue;
            float e = s->elapsed;
            s->elapsed = 0;
            target->retain();
            auto fn = s->fn;
            fn(e);
            target->release();
        } else {
            target->retain();
            auto fn = s->fn;  // the callback may replace or remove its own schedule
            fn(dt);
            target->release();
        }
    }
    schedules_.erase(std::remove_if(schedules_.begin(), schedules_.end(),
                                    [](const std::unique_ptr<ScheduleEntry>& s) { return !s->target; }),
                     schedules_.end());
}

void Runtime::nodeDestroyed(Node* n) {
    auto found = actionIndex_.find(n);
    if (found != actionIndex_.end()) {
        ActionEntry* e = found->second;
        actionIndex_.erase(found);
        e->target = nullptr;
        std::vector<Action*> gone;
        gone.swap(e->actions);
        retire(gone);
    }
    for (auto& s : schedules_) {
        if (s->target == n) s->target = nullptr;
    }
}

// ---------------- services ----------------

Clock& Runtime::clock() { return *clock_; }
Files& Runtime::files() { return *files_; }
Audio& Runtime::audio() { return *audio_; }
Http& Runtime::http() { return *http_; }
Platform& Runtime::platform() { return *platform_; }
FrameStore& Runtime::frames() { return *frames_; }
TextureStore& Runtime::textures() { return *textures_; }
InputRouter& Runtime::input() { return *input_; }
void Runtime::setClock(std::unique_ptr<Clock> c) { clock_ = c ? std::move(c) : std::make_unique<SystemClock>(); }
void Runtime::setFiles(std::unique_ptr<Files> f) { files_ = f ? std::move(f) : std::make_unique<Files>(); }
void Runtime::setAudio(std::unique_ptr<Audio> a) { audio_ = a ? std::move(a) : std::make_unique<Audio>(); }
void Runtime::setHttp(std::unique_ptr<Http> h) { http_ = h ? std::move(h) : std::make_unique<Http>(); }
void Runtime::setPlatform(std::unique_ptr<Platform> p) { platform_ = p ? std::move(p) : std::make_unique<Platform>(); }

}  // namespace eng
