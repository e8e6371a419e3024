#include "Piece_Actions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/actions.h"
#include "engine/node.h"

namespace {

struct Leg {
    float duration;
    float power;  // of the eased fraction; 1 for none
    bool eased;
};

// A curve's power of the fractions met so far: pieces that land on different frames still meet
// the same fractions (the same frame times added up from 0), so most are looked up.
class Power_Memo {
public:
    float Of(float t, float power) {
        uint32_t bits;
        std::memcpy(&bits, &t, sizeof bits);
        Entry& e = entries_[(bits ^ bits >> 11) % kSize];
        if (e.set && e.t == t && e.power == power) return e.result;
        e = {t, power, std::pow(t, power), true};
        return e.result;
    }

private:
    static constexpr uint32_t kSize = 61;
    struct Entry {
        float t = 0, power = 0, result = 0;
        bool set = false;
    };
    Entry entries_[kSize];
};

Power_Memo& Memo() {
    static Power_Memo memo;
    return memo;
}

// One step of its own time, as IntervalAction::step keeps it: true once over, with `left` the
// time past its end.
bool Leg_Step(double* elapsed, float duration, float* left, float* t) {
    *elapsed += *left;
    if (*elapsed + eng::IntervalAction::kEpsilon < duration) {
        *t = static_cast<float>(*elapsed / duration);
        *left = 0;
        return false;
    }
    const double over = *elapsed - duration;
    *left = over > eng::IntervalAction::kEpsilon ? static_cast<float>(over) : 0.0f;
    *t = 1;
    return true;
}

class Squash : public eng::IntervalAction {
public:
    Squash(float a, float b, float c, float d, std::function<void(eng::Node*)> end)
        : IntervalAction(0), to_{{a, b}, {c, d}, {1.0f, 1.0f}}, end_(std::move(end)) {
        for (const Leg& leg : kLegs) duration_ += leg.duration;
    }
    void start(eng::Node* target) override {
        IntervalAction::start(target);
        leg_ = 0;
        Start_Leg();
    }
    // As a sequence steps its steps: each keeps its own time, and the time one leaves over
    // goes on into the next in the same frame.
    float step(float dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        float left = dt;
        while (leg_ < kLegCount) {
            float t = 0;
            const bool over = Leg_Step(&leg_elapsed_, kLegs[leg_].duration, &left, &t);
            Scale(t);
            if (!over) return 0;
            ++leg_;
            Start_Leg();
        }
        // The end call: it may stop or restart the node's actions, so nothing is touched after it.
        done_ = true;
        if (end_ && target_) end_(target_);
        return left;
    }
    void update(float) override {}  // stepped by itself only, never inside a container
    IntervalAction* clone() const override {
        auto* a = new Squash(to_[0].x, to_[0].y, to_[1].x, to_[1].y, end_);
        a->autorelease();
        return a;
    }

private:
    static constexpr int kLegCount = 3;
    static constexpr Leg kLegs[kLegCount] = {{0.2f, 1 / 0.9f, true}, {0.15f, 0.3f, true}, {0.1f, 1.0f, false}};

    void Start_Leg() {
        leg_elapsed_ = 0;
        if (leg_ < kLegCount && target_) from_ = {target_->scaleX(), target_->scaleY()};
    }
    static float Lerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
    void Scale(float t) {
        const Leg& leg = kLegs[leg_];
        if (leg.eased) t = t <= 0 ? 0 : t >= 1 ? 1 : Memo().Of(t, leg.power);
        const eng::Vec2 to = to_[leg_];
        target_->setScale(Lerp(from_.x, to.x, t), Lerp(from_.y, to.y, t));
    }

    eng::Vec2 to_[kLegCount];
    std::function<void(eng::Node*)> end_;
    eng::Vec2 from_;
    int leg_ = 0;
    double leg_elapsed_ = 0;
};

// Two tints, white then black, over and over: the time past a cycle's end goes on into the next.
class Blink : public eng::Action {
public:
    explicit Blink(float period) : period_(period > 0 ? period : 0), cycle_(0.0f + period_ + period_) {}
    void start(eng::Node* target) override {
        Action::start(target);
        Start_Leg(0);
    }
    bool isDone() const override { return false; }
    float step(float dt) override {
        if (!target_) return 0;
        float left = dt;
        for (;;) {
            float t = 0;
            const bool over = Leg_Step(&leg_elapsed_, period_, &left, &t);
            const eng::Color3 to = leg_ == 0 ? eng::Color3::white() : eng::Color3::black();
            target_->setColor(eng::Color3(eng::lerpChannel(from_.r, to.r, t), eng::lerpChannel(from_.g, to.g, t),
                                          eng::lerpChannel(from_.b, to.b, t)));
            if (!over) return 0;
            Start_Leg(1 - leg_);
            // A cycle that takes no time runs once a frame, not endlessly.
            if (leg_ == 0 && cycle_ <= eng::IntervalAction::kEpsilon) return 0;
        }
    }
    Action* clone() const override {
        auto* a = new Blink(period_);
        a->autorelease();
        return a;
    }

private:
    void Start_Leg(int leg) {
        leg_ = leg;
        leg_elapsed_ = 0;
        if (target_) from_ = target_->color();
    }

    float period_;
    float cycle_;
    int leg_ = 0;
    double leg_elapsed_ = 0;
    eng::Color3 from_;
};

}  // namespace

eng::Action* Make_Blink(float period) {
    auto* blink = new Blink(period);
    blink->autorelease();
    return blink;
}

eng::IntervalAction* Make_Land_Squash(float a, float b, float c, float d, std::function<void(eng::Node*)> end) {
    auto* squash = new Squash(a, b, c, d, std::move(end));
    squash->autorelease();
    return squash;
}
