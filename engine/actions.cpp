/*
 * Animates nodes over time: moves, fades, turns, callbacks, and the containers and easings that
 * combine them. start() records the target and its starting values, step() turns a frame's time
 * into a progress from 0 to 1, and update() writes that progress to the node. Containers pass time
 * to their children through step() and hand on what is left over, while an easing bends the
 * progress and calls its child's update() directly. Factories return autoreleased objects, and
 * whatever wraps an action retains it. Action memory comes from unlocked size-class free lists, so
 * all of this belongs on one thread.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/node.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUILLON_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QUILLON_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// The casts use both arguments, so a build without the sanitizer gets no unused warnings.
#define QUILLON_POISON(p, n) ((void)(p), (void)(n))
#define QUILLON_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

// ---------------- memory ----------------

namespace {

// Blocks by size class, a memory line apart and on line boundaries, carved from chunks that
// are kept for the process: the number of actions alive peaks early in a game and stays
// there. The frame's step reads each running action whole, so one that straddled a boundary
// would cost a line more. A free block is poisoned for the address sanitizer, so a use after
// free is still caught.
class Action_Memory {
public:
    static constexpr size_t kGrain = 64;
    static constexpr size_t kClasses = 8;  // blocks up to 512 bytes; larger ones use the heap
    static constexpr size_t kChunk = 32;   // blocks carved at once

    static Action_Memory& get() {
        static Action_Memory* m = new Action_Memory;  // never destroyed: actions die at exit too
        return *m;
    }

    // A request is rounded up to its class: 100 bytes is class 1 and gets a 128 byte block. The
    // block's contents are left as they were.
    void* take(size_t size) {
        const size_t c = Class_Of(size);
        if (c >= kClasses) return ::operator new(size);
        std::vector<void*>& free = free_[c];
        if (free.empty()) Carve(c);
        void* p = free.back();
        free.pop_back();
        // The whole block is opened, not just the bytes asked for, to match what give() closes.
        QUILLON_UNPOISON(p, Block_Size(c));
        return p;
    }

    // size must be the one take() was given, since it alone decides between the heap and a free
    // list. Callers filter out null first, as a null pushed here would be handed out later as a
    // block.
    void give(void* p, size_t size) {
        const size_t c = Class_Of(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        QUILLON_POISON(p, Block_Size(c));
        free_[c].push_back(p);
    }

    // Room for n pointers (the steps of a container), from the same blocks.
    IntervalAction** take_list(size_t n) {
        // An empty list takes no block and is null, which give_list accepts. Ten pointers of 8
        // bytes need 80 bytes and so come from class 1.
        return n ? static_cast<IntervalAction**>(take(n * sizeof(IntervalAction*))) : nullptr;
    }
    void give_list(IntervalAction** p, size_t n) {
        if (p) give(p, n * sizeof(IntervalAction*));
    }

private:
    // Sizes 1 to 64 give class 0, 65 gives 1, 512 gives 7 and 513 gives 8, the first that goes to
    // the heap. Without the test for zero, size - 1 would wrap to a huge class.
    static size_t Class_Of(size_t size) { return size ? (size - 1) / kGrain : 0; }
    static size_t Block_Size(size_t c) { return (c + 1) * kGrain; }

    // Refills an empty class: class 1 takes 32 blocks of 128 bytes, 4096 in all. The chunk's own
    // address is not kept, because its blocks only ever move between the free list and their
    // users.
    void Carve(size_t c) {
        const size_t block = Block_Size(c);
        // Plain operator new need not align to 64 bytes, so the alignment is asked for. As each
        // block is a multiple of 64 long, every block in the chunk is then aligned too.
        char* chunk = static_cast<char*>(::operator new(block* kChunk, std::align_val_t(kGrain)));
        std::vector<void*>& free = free_[c];
        free.reserve(free.size() + kChunk);
        // Pushed from the last block to the first, so that pop_back hands them out in rising
        // address order. Testing before the decrement lets the unsigned index reach 0 without
        // wrapping.
        for (size_t i = kChunk; i-- > 0;) {
            QUILLON_POISON(chunk + i * block, block);
            free.push_back(chunk + i * block);
        }
    }

    std::vector<void*> free_[kClasses];
};

}  // namespace

// Inherited by every action class here, with size being that of the concrete type.
void* Action::operator new(std::size_t size) { return Action_Memory::get().take(size); }
// Destructors are virtual, so size is that of the object's real type even when it is deleted
// through a base pointer. It therefore matches the size take() saw.
void Action::operator delete(void* p, std::size_t size) noexcept {
    if (p) Action_Memory::get().give(p, size);
}

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Drives a container to its end in one go (an easing curve that reached 1).
constexpr float kFinishAll = 1e9f;

// Gives the creator's reference to autorelease, so the caller owns nothing. Whoever wants to keep
// the action must retain it, as the containers and Ease do.
template <class T>
T* made(T* a) {
    a->autorelease();
    return a;
}

// t to the power p, remembered for the last few pairs: the effects start their actions by the
// handful (twinkles, numbers, rings), so eased steps of one curve at one time come in runs,
// and the power is the dearest part of a step. Exactly what std::pow gives.
float cachedPow(float t, float p) {
    struct Entry {
        uint32_t t = 0, p = 0;
        float r = 0;  // t is never 0 here, so a fresh entry never matches
    };
    // One slot per hash value: a colliding pair simply overwrites the older one and costs another
    // std::pow. The table is shared and has no lock.
    static Entry entries[16];
    uint32_t tb, pb;
    // Keys are compared as raw bits, so a hit means exactly the same floats and not merely close
    // ones.
    std::memcpy(&tb, &t, sizeof tb);
    std::memcpy(&pb, &p, sizeof pb);
    // The mask keeps only the low four bits, so the shift folds bits 11 to 14 of t onto them to
    // let those choose the slot as well.
    Entry& e = entries[((tb ^ (tb >> 11)) * 31u + pb) & 15u];
    if (e.t != tb || e.p != pb) {
        e.t = tb;
        e.p = pb;
        e.r = std::pow(t, p);
    }
    return e.r;
}

float lerp(float a, float b, float t) { return lerpValue(a, b, t); }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerpValue(a, b, t); }

}  // namespace

// ---------------- base ----------------

IntervalAction::IntervalAction(float duration) : duration_(duration > 0 ? duration : 0) {}

// Clears the progress, so a finished action can be run again without a copy. Overrides call this
// first and then read their starting values from the node.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

float IntervalAction::step(float dt) {
    // A finished action uses no time and hands all of dt back.
    if (done_) return dt;
    float t = 0;
    float left = 0;
    if (!advance(&elapsed_, duration_, dt, &t, &left)) {
        update(t);
        return 0;
    }
    // Set before the last update, because a callback in it may call start(), which clears the
    // flag. Setting it afterwards would mark the restarted action as finished.
    done_ = true;
    update(1);  // may run a callback that stops or restarts us: touch nothing after it
    return left;
}

// ---------------- moves, scales, fades, tints, turns ----------------

namespace {

// Each update places the node between two points fixed at start, so any other change to its
// position during the move is overwritten. From x = 10, a relative move of 30 puts it at 25
// halfway.
class MoveAction : public IntervalAction {
public:
    MoveAction(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->position();
        to_ = relative_ ? from_ + v_ : v_;
    }
    void update(float t) override { target_->setPosition(lerp(from_, to_, t)); }
    // Copies the value asked for rather than the computed end point, so a relative copy measures
    // from wherever its own target stands when it starts.
    IntervalAction* clone() const override { return made(new MoveAction(duration_, v_, relative_)); }

private:
    Vec2 v_, from_, to_;
    bool relative_;
};

// A straight path with equal parabolic hops added to y. The path and the hops share one progress
// value, so the last hop lands at the end point.
class JumpAction : public IntervalAction {
public:
    // A negative count becomes 0, which leaves a plain straight move.
    JumpAction(float d, Vec2 v, float height, int jumps, bool relative)
        : IntervalAction(d), v_(v), height_(height), jumps_(std::max(jumps, 0)), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->position();
        to_ = relative_ ? from_ + v_ : v_;
    }
    void update(float t) override {
        // Written directly so that the landing is exactly to_, free of rounding in the
        // interpolation.
        if (t == 1) {
            target_->setPosition(to_);
            return;
        }
        // f is the progress within the current hop, and 4f(1 - f) is 0 at both ends and 1 in the
        // middle. With two jumps, t = 0.25 gives f = 0.5 and the full height, and t = 0.5 gives f
        // = 0, on the ground between hops.
        float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        Vec2 p = from_ + (to_ - from_) * t;
        p.y += height_ * 4 * f * (1 - f);
        target_->setPosition(p);
    }
    IntervalAction* clone() const override { return made(new JumpAction(duration_, v_, height_, jumps_, relative_)); }

private:
    Vec2 v_, from_, to_;
    float height_;
    int jumps_;
    bool relative_;
};

// The relative form multiplies the scale found at start, so repeating it compounds: doubling three
// times takes 1 to 8.
class ScaleAction : public IntervalAction {
public:
    ScaleAction(float d, float sx, float sy, bool relative) : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void update(float t) override { target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }
    IntervalAction* clone() const override { return made(new ScaleAction(duration_, sx_, sy_, relative_)); }

private:
    float sx_, sy_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

// Starts from the node's current opacity, so a node that is already at the target value shows no
// change.
class FadeAction : public IntervalAction {
public:
    FadeAction(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->opacity();
    }
    void update(float t) override { target_->setOpacity(lerpChannel(from_, to_, t)); }
    IntervalAction* clone() const override { return made(new FadeAction(duration_, to_)); }

private:
    uint8_t to_, from_ = 255;
};

class TintAction : public IntervalAction {
public:
    TintAction(float d, Color3 to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->color();
    }
    void update(float t) override {
        target_->setColor(Color3(lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t), lerpChannel(from_.b, to_.b, t)));
    }
    IntervalAction* clone() const override { return made(new TintAction(duration_, to_)); }

private:
    Color3 to_, from_;
};

// A relative turn keeps its full size, so 720 degrees is two whole turns. An absolute one is
// reduced to at most half a turn either way.
class RotateAction : public IntervalAction {
public:
    RotateAction(float d, float degrees, bool relative) : IntervalAction(d), degrees_(degrees), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->rotation();
        if (relative_) {
            to_ = from_ + degrees_;
            return;
        }
        // Turn the short way round; the end value is still the angle asked for.
        from_ = std::fmod(from_, 360.0f);
        // From 350 to 10 the difference is -340, which becomes a turn of 20, so the node runs from
        // 350 up to 370.
        float turn = std::fmod(degrees_ - from_, 360.0f);
        if (turn > 180) turn -= 360;
        if (turn < -180) turn += 360;
        to_ = from_ + turn;
    }
    void update(float t) override {
        // An absolute turn ends on the angle asked for, 10 in that example and not 370, so
        // repeated turns do not pile up whole circles.
        if (t == 1) {
            target_->setRotation(relative_ ? to_ : degrees_);
            return;
        }
        target_->setRotation(lerp(from_, to_, t));
    }
    IntervalAction* clone() const override { return made(new RotateAction(duration_, degrees_, relative_)); }

private:
    float degrees_;
    float from_ = 0, to_ = 0;
    bool relative_;
};

// The base class does the timekeeping, so there is nothing to write to the node.
class WaitAction : public IntervalAction {
public:
    explicit WaitAction(float d) : IntervalAction(d) {}
    void update(float) override {}
    IntervalAction* clone() const override { return made(new WaitAction(duration_)); }
};

// ---------------- instant steps ----------------

class CallAction : public IntervalAction {
public:
    explicit CallAction(std::function<void()> fn) : IntervalAction(0), fn_(std::move(fn)) {}
    // The progress is ignored: step() makes no further update once done_ is set, so a call inside
    // a container runs once per start.
    void update(float) override {
        if (fn_) fn_();
    }
    // The copy gets its own function object, but pointers captured in it still lead to the same
    // things.
    IntervalAction* clone() const override { return made(new CallAction(fn_)); }

private:
    std::function<void()> fn_;
};

class CallNodeAction : public IntervalAction {
public:
    explicit CallNodeAction(std::function<void(Node*)> fn) : IntervalAction(0), fn_(std::move(fn)) {}
    void update(float) override {
        if (fn_ && target_) fn_(target_);
    }
    IntervalAction* clone() const override { return made(new CallNodeAction(fn_)); }

private:
    std::function<void(Node*)> fn_;
};

// Changes to the node that take no time, so that they can stand between timed steps of a sequence.
// The point is used by Place alone.
class NodeInstant : public IntervalAction {
public:
    enum class Kind { Show, Hide, Place, RemoveSelf };
    NodeInstant(Kind k, Vec2 p = Vec2()) : IntervalAction(0), kind_(k), p_(p) {}
    void update(float) override {
        if (!target_) return;
        switch (kind_) {
            case Kind::Show: target_->setVisible(true); break;
            case Kind::Hide: target_->setVisible(false); break;
            case Kind::Place: target_->setPosition(p_); break;
            // Removing the node may stop its actions, including the sequence this step belongs to,
            // so nothing may be touched after it.
            case Kind::RemoveSelf: target_->removeFromParent(true); break;
        }
    }
    IntervalAction* clone() const override { return made(new NodeInstant(kind_, p_)); }

private:
    Kind kind_;
    Vec2 p_;
};

// ---------------- containers ----------------

// Containers step their children with real time so left-over time carries exactly. Under an
// easing they follow the eased time forward only: a curve that overshoots 1 (elastic) just
// brings them to their end early.
//
// A child's callback may stop or restart the container (stopAllActions, runAction): every
// start and stop bumps serial_, and after each child step a changed serial means hands off.
class Container : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void start(Node* target) override {
        IntervalAction::start(target);
        ++serial_;
    }
    // Bumped here too, so that a container stopped from inside a child's callback sees it once the
    // child returns.
    void stop() override {
        ++serial_;
        IntervalAction::stop();
    }
    // Goes past the base class step and its update(): children take the frame's raw time, and
    // done_ is set by the subclass once they have ended.
    float step(float dt) override {
        if (done_) return dt;
        return advance(dt);
    }
    // Reached when an easing drives the container. It turns the progress into the time the
    // children should have had by now and feeds them the difference.
    void update(float t) override {
        if (done_ || !target_) return;
        if (t >= 1) {
            unsigned serial = serial_;
            advance(kFinishAll);
            // The huge step was added to elapsed_, so it is put back to the real length. If a
            // callback restarted the container, elapsed_ already belongs to the new run and is
            // left alone.
            if (serial == serial_) elapsed_ = duration_;
            return;
        }
        // With a duration of 2, t = 0.5 wants 1 second, so a container that has had 0.6 gets 0.4
        // more. When the curve swings back, want is below elapsed_ and the children simply hold.
        double want = static_cast<double>(t) * duration_;
        if (want > elapsed_) advance(static_cast<float>(want - elapsed_));
    }

protected:
    // Implementations add dt to elapsed_, step the children, and set done_ once all have ended.
    // They return the unused time, or 0 while still running or after serial_ has changed.
    virtual float advance(float dt) = 0;
    unsigned serial_ = 0;
};

// A container's steps, held (retained) in the container itself when they are few (most are:
// one memory line less to fetch a step), else in a block of the action memory.
class Step_List {
public:
    Step_List(IntervalAction* const* steps, size_t n)
        : items_(n <= kInline ? inline_ : Action_Memory::get().take_list(n)), capacity_(n) {
        // Null entries are dropped, which lets callers pass on the null that repeat() or an easing
        // returns for a null action. size_ can thus end up below n.
        for (size_t i = 0; i < n; ++i) {
            IntervalAction* a = steps[i];
            if (!a) continue;
            // One object cannot run twice at once: a repeated entry gets its own copy.
            if (std::find(items_, items_ + size_, a) != items_ + size_) a = a->clone();
            // A clone is autoreleased and an original belongs to someone else, so one retain gives
            // the list its own share in either case.
            a->retain();
            items_[size_++] = a;
        }
    }
    // Releasing comes first because the loop still reads the block. The block goes back under
    // capacity_ and not size_, as dropped nulls would otherwise send it to the wrong class.
    ~Step_List() {
        for (IntervalAction* a : *this) a->release();
        if (items_ != inline_) Action_Memory::get().give_list(items_, capacity_);
    }
    // A copy would release the steps a second time, and its items_ could point into the other
    // object's inline array.
    Step_List(const Step_List&) = delete;
    Step_List& operator=(const Step_List&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    IntervalAction* operator[](size_t i) const { return items_[i]; }
    IntervalAction* const* begin() const { return items_; }
    IntervalAction* const* end() const { return items_ + size_; }

    float total() const {
        float d = 0;
        for (IntervalAction* a : *this) d += a->duration();
        return d;
    }
    float longest() const {
        float d = 0;
        for (IntervalAction* a : *this) d = std::max(d, a->duration());
        return d;
    }
    // Fresh copies, for a container's clone; autoreleased, the new list retains them.
    std::vector<IntervalAction*> clones() const {
        std::vector<IntervalAction*> copies;
        for (IntervalAction* a : *this) copies.push_back(a->clone());
        return copies;
    }

private:
    static constexpr size_t kInline = 4;
    // Left uninitialised: only the first size_ entries of items_ are ever read.
    IntervalAction* inline_[kInline];
    IntervalAction** items_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Runs its steps one after another. index_ is the step in progress and equals the size once all
// have ended.
class Sequence : public Container {
public:
    // The length is set in the body because the base class is built before steps_ exists.
    Sequence(IntervalAction* const* steps, size_t n) : Container(0), steps_(steps, n) { duration_ = steps_.total(); }
    // Only the first step starts here. Each later one starts when its predecessor ends, so a
    // relative move measures from where that one left the node.
    void start(Node* target) override {
        Container::start(target);
        index_ = 0;
        if (!steps_.empty()) steps_[0]->start(target);
    }
    void stop() override {
        // Earlier steps were stopped as they finished and later ones have not started, so just the
        // current one needs it.
        if (target_ && index_ < steps_.size()) steps_[index_]->stop();
        Container::stop();
    }
    IntervalAction* clone() const override {
        const std::vector<IntervalAction*> copies = steps_.clones();
        return made(new Sequence(copies.data(), copies.size()));
    }

protected:
    // With steps of 0.3 and 0.5 seconds, a frame of 0.4 ends the first and gives the remaining 0.1
    // to the second. Steps without length run in order within the same frame.
    float advance(float dt) override {
        elapsed_ += dt;
        const unsigned serial = serial_;
        float left = dt;
        while (index_ < steps_.size()) {
            IntervalAction* s = steps_[index_];
            left = s->step(left);
            // The serial is tested first, since after a restart s may no longer be the current
            // step. The test reads this object, so whoever steps a container must keep it alive
            // through the call.
            if (serial != serial_ || !s->isDone()) return 0;
            s->stop();
            if (++index_ < steps_.size()) steps_[index_]->start(target_);
        }
        done_ = true;
        return left;
    }

private:
    Step_List steps_;
    size_t index_ = 0;
};

// Runs its steps side by side and ends with the longest of them.
class Parallel : public Container {
public:
    Parallel(IntervalAction* const* steps, size_t n) : Container(0), steps_(steps, n) { duration_ = steps_.longest(); }
    void start(Node* target) override {
        Container::start(target);
        for (IntervalAction* a : steps_) a->start(target);
    }
    void stop() override {
        if (target_) {
            for (IntervalAction* a : steps_) {
                // Children that ended by themselves were already stopped in advance().
                if (!a->isDone()) a->stop();
            }
        }
        Container::stop();
    }
    IntervalAction* clone() const override {
        const std::vector<IntervalAction*> copies = steps_.clones();
        return made(new Parallel(copies.data(), copies.size()));
    }

protected:
    // With children of 0.2 and 0.5 seconds, a frame of 0.6 leaves 0.4 and 0.1, and the smaller is
    // returned. An empty list ends at once and returns all of dt.
    float advance(float dt) override {
        elapsed_ += dt;
        const unsigned serial = serial_;
        bool running = false;
        float left = dt;  // the last child to finish decides what is left over
        for (IntervalAction* a : steps_) {
            if (a->isDone()) continue;
            float l = a->step(dt);
            // The restart has already started every child afresh, so the rest of this frame's loop
            // must not step them again.
            if (serial != serial_) return 0;
            if (a->isDone()) {
                a->stop();
                left = std::min(left, l);
            } else {
                running = true;
            }
        }
        if (running) return 0;
        done_ = true;
        return left;
    }

private:
    Step_List steps_;
};

class Repeat : public Container {
public:
    // inner must not be null, which repeat() checks. A count of zero or less gives no duration,
    // and the first step ends the action without starting inner.
    Repeat(IntervalAction* inner, int times)
        : Container(inner->duration() * static_cast<float>(std::max(times, 0))), inner_(inner), times_(times) {
        inner_->retain();
    }
    ~Repeat() override { inner_->release(); }
    void start(Node* target) override {
        Container::start(target);
        count_ = 0;
        if (times_ > 0) inner_->start(target);
    }
    void stop() override {
        if (target_ && count_ < times_) inner_->stop();
        Container::stop();
    }
    IntervalAction* clone() const override { return made(new Repeat(inner_->clone(), times_)); }

protected:
    // Time left from one round flows into the next: with rounds of 0.25 seconds, a frame of 0.6
    // ends two and puts 0.1 into the third.
    float advance(float dt) override {
        elapsed_ += dt;
        const unsigned serial = serial_;
        float left = dt;
        while (count_ < times_) {
            left = inner_->step(left);
            if (serial != serial_ || !inner_->isDone()) return 0;
            inner_->stop();
            // start() again rather than a copy: relative steps re-capture where the node is now.
            if (++count_ < times_) inner_->start(target_);
        }
        done_ = true;
        return left;
    }

private:
    IntervalAction* inner_;
    int times_;
    int count_ = 0;
};

// Derived from Action and not IntervalAction, so the type system keeps it out of sequences,
// repeats and easings, which need a child that ends.
class RepeatForever : public Action {
public:
    explicit RepeatForever(IntervalAction* inner) : inner_(inner) { inner_->retain(); }
    ~RepeatForever() override { inner_->release(); }
    void start(Node* target) override {
        Action::start(target);
        ++serial_;
        inner_->start(target);
    }
    void stop() override {
        if (target_) inner_->stop();
        ++serial_;
        Action::stop();
    }
    // It ends only by being stopped.
    bool isDone() const override { return false; }
    float step(float dt) override {
        if (!target_) return 0;
        const unsigned serial = serial_;
        float left = dt;
        // A long frame can finish several rounds. Each pass restarts inner before going on or
        // returning, so between frames there is always a round in progress.
        for (;;) {
            left = inner_->step(left);
            if (serial != serial_ || !inner_->isDone()) return 0;
            inner_->stop();
            inner_->start(target_);
            // A cycle that takes no time runs once a frame, not endlessly.
            if (inner_->duration() <= IntervalAction::kEpsilon) return 0;
        }
    }
    Action* clone() const override { return made(new RepeatForever(inner_->clone())); }

private:
    IntervalAction* inner_;
    unsigned serial_ = 0;
};

// ---------------- easing ----------------

class Ease : public IntervalAction {
public:
    enum class Kind { In, Out, InOut, Elastic };
    // The power is worked out once here: easing out with rate 2 stores 0.5, so t = 0.25 becomes
    // 0.5. A rate that is not positive stores 1, which avoids the division.
    Ease(IntervalAction* inner, Kind kind, float param)
        : IntervalAction(inner->duration()),
          inner_(inner),
          kind_(kind),
          param_(param),
          power_(kind != Kind::Out ? param
                 : param > 0       ? 1 / param
                                   : 1) {
        inner_->retain();
    }
    ~Ease() override { inner_->release(); }
    void start(Node* target) override {
        IntervalAction::start(target);
        inner_->start(target);
    }
    void stop() override {
        // inner was started along with this action, so it is stopped with it, whether or not it
        // reached its end.
        if (target_) inner_->stop();
        IntervalAction::stop();
    }
    // inner never has its step() called from here, so it keeps no time of its own unless it is a
    // container. Every curve maps 1 to 1, so the last update still brings inner to its exact end.
    void update(float t) override {
        switch (kind_) {
            case Kind::In: inner_->update(power(t)); break;
            // A rate of zero or less goes to easing::out, which then returns t unchanged.
            case Kind::Out: inner_->update(param_ > 0 ? power(t) : easing::out(t, param_)); break;
            case Kind::InOut: inner_->update(easing::inOut(t, param_)); break;
            case Kind::Elastic: inner_->update(easing::elasticOut(t, param_)); break;
        }
    }
    IntervalAction* clone() const override { return made(new Ease(inner_->clone(), kind_, param_)); }

private:
    // easing::in and easing::out, with the power worked out once.
    float power(float t) const { return t <= 0 ? 0 : t >= 1 ? 1 : cachedPow(t, power_); }

    IntervalAction* inner_;
    Kind kind_;
    float param_;
    // Read for In and Out only; the other two kinds work from param_.
    float power_;
};

}  // namespace

// ---------------- factories ----------------

IntervalAction* moveTo(float d, Vec2 p) { return made(new MoveAction(d, p, false)); }
IntervalAction* moveBy(float d, Vec2 delta) { return made(new MoveAction(d, delta, true)); }
IntervalAction* jumpBy(float d, Vec2 delta, float height, int jumps) {
    return made(new JumpAction(d, delta, height, jumps, true));
}
IntervalAction* jumpTo(float d, Vec2 p, float height, int jumps) { return made(new JumpAction(d, p, height, jumps, false)); }
IntervalAction* scaleTo(float d, float s) { return made(new ScaleAction(d, s, s, false)); }
IntervalAction* scaleTo(float d, float sx, float sy) { return made(new ScaleAction(d, sx, sy, false)); }
IntervalAction* scaleBy(float d, float s) { return made(new ScaleAction(d, s, s, true)); }
IntervalAction* fadeTo(float d, uint8_t opacity) { return made(new FadeAction(d, opacity)); }
// Begins at the current opacity, so a node that should appear from nothing has to be set to 0
// beforehand.
IntervalAction* fadeIn(float d) { return fadeTo(d, 255); }
IntervalAction* fadeOut(float d) { return fadeTo(d, 0); }
IntervalAction* tintTo(float d, Color3 c) { return made(new TintAction(d, c)); }
IntervalAction* rotateBy(float d, float degrees) { return made(new RotateAction(d, degrees, true)); }
IntervalAction* rotateTo(float d, float degrees) { return made(new RotateAction(d, degrees, false)); }

IntervalAction* wait(float d) { return made(new WaitAction(d)); }
IntervalAction* call(std::function<void()> fn) { return made(new CallAction(std::move(fn))); }
IntervalAction* callN(std::function<void(Node*)> fn) { return made(new CallNodeAction(std::move(fn))); }
IntervalAction* show() { return made(new NodeInstant(NodeInstant::Kind::Show)); }
IntervalAction* hide() { return made(new NodeInstant(NodeInstant::Kind::Hide)); }
IntervalAction* place(Vec2 p) { return made(new NodeInstant(NodeInstant::Kind::Place, p)); }
IntervalAction* removeSelf() { return made(new NodeInstant(NodeInstant::Kind::RemoveSelf)); }

// The initializer list only has to last for the call, as Step_List copies the pointers and retains
// the steps.
IntervalAction* seq(std::initializer_list<IntervalAction*> steps) { return made(new Sequence(steps.begin(), steps.size())); }
IntervalAction* seq(const std::vector<IntervalAction*>& steps) { return made(new Sequence(steps.data(), steps.size())); }
IntervalAction* par(std::initializer_list<IntervalAction*> steps) { return made(new Parallel(steps.begin(), steps.size())); }
IntervalAction* par(const std::vector<IntervalAction*>& steps) { return made(new Parallel(steps.data(), steps.size())); }
// Null in gives null out, and seq() and par() skip nulls, so an optional piece can be wrapped
// without a check.
IntervalAction* repeat(IntervalAction* a, int times) { return a ? made(new Repeat(a, times)) : nullptr; }
Action* forever(IntervalAction* a) { return a ? made(new RepeatForever(a)) : nullptr; }

IntervalAction* easeIn(IntervalAction* a, float rate) { return a ? made(new Ease(a, Ease::Kind::In, rate)) : nullptr; }
IntervalAction* easeOut(IntervalAction* a, float rate) { return a ? made(new Ease(a, Ease::Kind::Out, rate)) : nullptr; }
IntervalAction* easeInOut(IntervalAction* a, float rate) { return a ? made(new Ease(a, Ease::Kind::InOut, rate)) : nullptr; }
IntervalAction* elasticOut(IntervalAction* a, float period) {
    return a ? made(new Ease(a, Ease::Kind::Elastic, period)) : nullptr;
}

namespace easing {

// The two guards keep t strictly between 0 and 1 for cachedPow, whose fresh entries count on t
// never being 0. With rate 2, 0.5 becomes 0.25.
float in(float t, float rate) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return cachedPow(t, rate);
}

float out(float t, float rate) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return rate > 0 ? cachedPow(t, 1 / rate) : t;
}

// The second half mirrors the first, and both meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t
// = 0.75 gives 0.875.
float inOut(float t, float rate) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

// A sine wave around 1 that dies away. With period 0.3 it first reaches 1 at t = 0.075 and peaks
// near 1.35 at t = 0.15, so a container under this curve finishes early. By t = 1 the swing is
// below 0.001, so the jump to exactly 1 does not show.
float elasticOut(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Avoids dividing by zero; the child then goes to its end on the first update past 0.
    if (period <= 0) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

}  // namespace easing

}  // namespace eng
