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

constexpr size_t kActionChunk = 64;  // action lists made at once

// An action leaving the runtime: it stops, then loses the runtime's reference.
void retire(Action* a) {
    a->stop();
    a->release();
}

// A node's actions in a row: most nodes run one or two at a time, so the first few are held
// in place and only a node running more takes room on the heap.
class Action_Slots {
public:
    static constexpr size_t kInline = 4;

    Action** begin() { return heap_on_ ? heap_.data() : inline_; }
    Action** end() { return begin() + size_; }
    Action* const* begin() const { return heap_on_ ? heap_.data() : inline_; }
    Action* const* end() const { return begin() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Action*& operator[](size_t i) { return begin()[i]; }

    void push_back(Action* a) {
        if (!heap_on_ && size_ == kInline) {
            heap_.assign(inline_, inline_ + size_);
            heap_on_ = true;
        }
        if (heap_on_) {
            heap_.push_back(a);
        } else {
            inline_[size_] = a;
        }
        ++size_;
    }
    void erase(Action** at) {
        std::copy(at + 1, end(), at);
        truncate(size_ - 1);
    }
    void truncate(size_t n) {
        size_ = n;
        if (heap_on_) heap_.resize(n);
    }
    // Moves every action to `to` (empty), leaving this one empty with its room.
    void move_to(Action_Slots& to) {
        for (Action* a : *this) to.push_back(a);
        truncate(0);
    }

private:
    // What the frame step reads first, the heap's room last.
    size_t size_ = 0;
    bool heap_on_ = false;
    Action* inline_[kInline] = {};
    std::vector<Action*> heap_;  // all of them, once more than kInline ran at once
};

void retire(const Action_Slots& actions) {
    for (Action* a : actions) {
        if (a) retire(a);
    }
}
}  // namespace

// A memory line to itself for what the frame step reads of it (the target, the flags and up to
// four actions): the step visits every listed one each frame.
struct alignas(64) ActionList {
    Node* target = nullptr;  // null once the node is gone
    bool listed = false;     // in the runtime's lists to step
    bool holes = false;      // holds nulls
    bool changed = false;    // changed during a step after its turn: looked at again at the end
    uint32_t slot = 0;       // its place in the lists stepped, during a step
    // In the order they were run. While a step runs, an action leaving the list leaves a null
    // behind (the step walks the list by position); the nulls go when the step is over.
    Action_Slots actions;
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
    for (auto& chunk : actionChunks_) {
        for (size_t i = 0; i < kActionChunk; ++i) {
            ActionList* e = &chunk[i];
            retire(e->actions);
            if (e->target) e->target->actions_ = nullptr;
        }
    }
    actionChunks_.clear();
    freeActionLists_.clear();
    listed_.clear();
    changedInStep_.clear();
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

ActionList* Runtime::actionList(Node* target) {
    if (target->actions_) return target->actions_;
    if (freeActionLists_.empty()) {
        actionChunks_.push_back(std::make_unique<ActionList[]>(kActionChunk));
        ActionList* chunk = actionChunks_.back().get();
        for (size_t i = kActionChunk; i-- > 0;) freeActionLists_.push_back(&chunk[i]);
    }
    ActionList* e = freeActionLists_.back();
    freeActionLists_.pop_back();
    e->target = target;
    target->actions_ = e;
    return e;
}

void Runtime::changedInStep(ActionList* e) {
    if (stepDepth_ == 0 || e->changed) return;
    e->changed = true;
    changedInStep_.push_back(e);
}

void Runtime::addAction(Node* target, Action* a) {
    ActionList* entry = actionList(target);
    if (!entry->listed) {
        entry->listed = true;
        entry->slot = static_cast<uint32_t>(listed_.size());
        listed_.push_back(entry);
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), a) != entry->actions.end()) return;
    changedInStep(entry);
    a->retain();
    a->runSerial_ = ++runSerial_;
    entry->actions.push_back(a);
    a->start(target);
}

void Runtime::removeAction(Node* target, Action* a) {
    ActionList* e = target->actions_;
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), a);
    if (it == e->actions.end()) return;
    if (stepDepth_ > 0) {
        *it = nullptr;
        e->holes = true;
        changedInStep(e);
    } else {
        e->actions.erase(it);
    }
    retire(a);
}

void Runtime::removeActionsByTag(Node* target, int tag) {
    ActionList* e = target->actions_;
    if (!e) return;
    // They all leave the list before any of them stops (a stop may run code).
    Action_Slots gone;
    for (Action*& a : e->actions) {
        if (!a || a->tag() != tag) continue;
        gone.push_back(a);
        a = nullptr;
        e->holes = true;
    }
    if (stepDepth_ == 0) compact(e);
    if (!gone.empty()) changedInStep(e);
    retire(gone);
}

void Runtime::removeAllActions(Node* target) {
    ActionList* e = target->actions_;
    if (!e || e->actions.empty()) return;
    // They all leave the list before any of them stops (a stop may run code); the list keeps
    // its room for the node's next actions.
    Action_Slots gone;
    e->actions.move_to(gone);
    e->holes = false;
    changedInStep(e);
    retire(gone);
}

int Runtime::actionCount(const Node* target) const {
    const ActionList* e = target->actions_;
    if (!e) return 0;
    return static_cast<int>(e->actions.size() - std::count(e->actions.begin(), e->actions.end(), nullptr));
}

void Runtime::compact(ActionList* e) {
    if (!e->holes) return;
    e->actions.truncate(static_cast<size_t>(std::remove(e->actions.begin(), e->actions.end(), nullptr) - e->actions.begin()));
    e->holes = false;
}

namespace {
// The memory lines of the list after next, and of the next one's node and first action, are
// asked for while this one steps: the lists and what they point to lie all over the heap.
inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}
}  // namespace

void Runtime::stepActions(float dt) {
    // The lists are walked in place, by position. An action run during this step (on any
    // node, by a callback) takes its first step in the next frame; one stopped before its turn
    // takes none. A node is held from its turn until the step is over, as a callback may remove
    // it; one that goes before its turn has its list's target cleared, and is passed by.
    const uint64_t before = runSerial_;
    const size_t lists = listed_.size();
    std::vector<Node*> targets;
    targets.swap(stepTargets_);
    targets.clear();
    const bool outermost = stepDepth_ == 0;
    // Whether each list stays for the next frame, told at its turn (outermost step only); a
    // list changed after its turn is looked at again at the end.
    if (outermost) keep_.assign(lists, 1);
    ++stepDepth_;
    if (lists > 0) prefetch(listed_[0]);
    if (lists > 1) prefetch(listed_[1]);
    for (size_t i = 0; i < lists; ++i) {
        ActionList* e = listed_[i];
        if (i + 2 < lists) prefetch(listed_[i + 2]);
        if (i + 1 < lists) {
            const ActionList* next = listed_[i + 1];
            prefetch(next->target);
            if (!next->actions.empty()) prefetch(next->actions.begin()[0]);
        }
        Node* t = e->target;
        if (outermost) e->slot = static_cast<uint32_t>(i);
        if (!t || !t->running()) {
            if (outermost) {
                compact(e);
                keep_[i] = t && !e->actions.empty();
            }
            continue;
        }
        t->retain();
        targets.push_back(t);
        for (size_t k = 0; k < e->actions.size(); ++k) {
            Action* a = e->actions[k];
            if (!a || a->runSerial_ > before) continue;
            a->retain();
            a->step(dt);
            // Done, and still where it was (a callback may have stopped it already).
            if (a->isDone() && k < e->actions.size() && e->actions[k] == a) {
                e->actions[k] = nullptr;
                e->holes = true;
                if (!outermost) changedInStep(e);
                retire(a);
            }
            a->release();
            if (!e->target) break;  // the node went away during a callback
        }
        if (outermost) {
            compact(e);
            keep_[i] = e->target && !e->actions.empty();
        }
    }
    --stepDepth_;
    for (Node* t : targets) t->release();
    targets.clear();
    stepTargets_.swap(targets);
    if (!outermost) return;
    // Lists with nothing left to run leave the step; those of nodes gone go back to the store.
    // Those listed during the step stay, unless changed since.
    keep_.resize(listed_.size(), 1);
    for (ActionList* e : changedInStep_) {
        e->changed = false;
        if (!e->listed) continue;
        compact(e);
        keep_[e->slot] = e->target && !e->actions.empty();
    }
    changedInStep_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < listed_.size(); ++i) {
        ActionList* e = listed_[i];
        if (keep_[i]) {
            listed_[kept++] = e;
            continue;
        }
        e->listed = false;
        if (!e->target) freeActionLists_.push_back(e);
    }
    listed_.resize(kept);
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
    schedules_.erase(
        std::remove_if(schedules_.begin(), schedules_.end(), [](const std::unique_ptr<ScheduleEntry>& s) { return !s->target; }),
        schedules_.end());
}

void Runtime::nodeDestroyed(Node* n) {
    if (ActionList* e = n->actions_) {
        n->actions_ = nullptr;
        e->target = nullptr;
        Action_Slots gone;
        e->actions.move_to(gone);
        e->holes = false;
        changedInStep(e);
        retire(gone);
        // A listed one goes back once the step has let go of it.
        if (!e->listed) freeActionLists_.push_back(e);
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
