/*
 * Builds the scale, tint and blink actions that pieces run. A Piece_Leg is plain data for one
 * change; Legs plays up to three in turn and then makes the end call, while Blink repeats its
 * tints without end. Both work the same way: advance gives the progress and the time left over,
 * the progress is written to the node, and a finished leg passes the rest of the frame on.
 */
#include "Piece_Actions.h"

#include <utility>

#include "engine/actions.h"
#include "engine/node.h"

Piece_Leg Piece_Leg::Scale(float duration, float sx, float sy, float ease_power) {
    Piece_Leg leg;
    leg.kind = Kind::Scale;
    leg.duration = duration > 0 ? duration : 0;
    leg.power = ease_power;
    leg.scale_x = sx;
    leg.scale_y = sy;
    return leg;
}

Piece_Leg Piece_Leg::Tint(float duration, eng::Color3 colour, float ease_power) {
    Piece_Leg leg;
    leg.kind = Kind::Tint;
    leg.duration = duration > 0 ? duration : 0;
    leg.power = ease_power;
    leg.colour = colour;
    return leg;
}

Piece_Leg Piece_Leg::Scale_Tint(float duration, float s, eng::Color3 colour, float ease_power) {
    Piece_Leg leg = Scale(duration, s, s, ease_power);
    leg.kind = Kind::Scale_Tint;
    leg.colour = colour;
    return leg;
}

Piece_Leg Piece_Leg::Hide() {
    Piece_Leg leg;
    leg.kind = Kind::Hide;
    return leg;
}

namespace {

// The legs one after another, as a sequence steps its steps: each keeps its own time, and the
// time one leaves over goes on into the next in the same frame.
class Legs : public eng::IntervalAction {
public:
    Legs(std::initializer_list<Piece_Leg> legs, std::function<void(eng::Node*)> end) : IntervalAction(0), end_(std::move(end)) {
        for (const Piece_Leg& leg : legs) {
            // Legs beyond the third are dropped without notice.
            if (count_ == kMax) break;
            legs_[count_++] = leg;
            duration_ += leg.duration;
        }
    }
    void start(eng::Node* target) override {
        IntervalAction::start(target);
        leg_ = 0;
        Start_Leg();
    }
    float step(float dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        float left = dt;
        while (leg_ < count_) {
            float t = 0;
            // With 0.01 s of a leg to go, a frame of 0.03 s ends it and gives 0.02 s to the next.
            const bool over = eng::IntervalAction::advance(&leg_elapsed_, legs_[leg_].duration, left, &t, &left);
            Apply(t);
            if (!over) return 0;
            ++leg_;
            Start_Leg();
        }
        // The end call may stop or restart the node's actions: nothing is touched after it.
        done_ = true;
        if (end_ && target_) end_(target_);
        return left;
    }
    void update(float) override {}  // stepped by itself only, never inside a container
    IntervalAction* clone() const override {
        // The copy takes the legs and the end call but no progress; it begins at the first leg
        // when started.
        auto* a = new Legs({}, end_);
        for (int i = 0; i < count_; ++i) a->legs_[i] = legs_[i];
        a->count_ = count_;
        a->duration_ = duration_;
        a->autorelease();
        return a;
    }

private:
    static constexpr int kMax = 3;

    void Start_Leg() {
        leg_elapsed_ = 0;
        if (leg_ >= count_ || !target_) return;
        // Start values come from the node as each leg begins, so a leg carries on from wherever
        // the one before left scale and colour.
        from_scale_ = eng::Vec2(target_->scaleX(), target_->scaleY());
        from_colour_ = target_->color();
    }
    void Apply(float t) {
        const Piece_Leg& leg = legs_[leg_];
        if (leg.power != 1) t = eng::easing::in(t, leg.power);
        // Must return before the tests below: they exclude by kind, so that Scale_Tint passes
        // both, and Hide would pass them too and write scale and colour it was never given.
        if (leg.kind == Piece_Leg::Kind::Hide) {
            target_->setVisible(false);
            return;
        }
        if (leg.kind != Piece_Leg::Kind::Scale) {
            target_->setColor(eng::Color3(eng::lerpChannel(from_colour_.r, leg.colour.r, t),
                                          eng::lerpChannel(from_colour_.g, leg.colour.g, t),
                                          eng::lerpChannel(from_colour_.b, leg.colour.b, t)));
        }
        if (leg.kind != Piece_Leg::Kind::Tint) {
            target_->setScale(eng::lerpValue(from_scale_.x, leg.scale_x, t), eng::lerpValue(from_scale_.y, leg.scale_y, t));
        }
    }

    Piece_Leg legs_[kMax];
    int count_ = 0;
    std::function<void(eng::Node*)> end_;
    int leg_ = 0;
    double leg_elapsed_ = 0;
    eng::Vec2 from_scale_;
    eng::Color3 from_colour_;
};

// Two tints, white then black, over and over: the time past a cycle's end goes on into the next.
class Blink : public eng::Action {
public:
    explicit Blink(float period) : period_(period > 0 ? period : 0), cycle_(0.0f + period_ + period_) {}
    void start(eng::Node* target) override {
        Action::start(target);
        Start_Leg(0);
    }
    // Blinking goes on until something stops the action, and the node then keeps the tint it had
    // at that moment.
    bool isDone() const override { return false; }
    float step(float dt) override {
        if (!target_) return 0;
        float left = dt;
        // One frame may span several tints: with a period of 0.1, a frame of 0.25 s runs white,
        // black and half of the next white.
        for (;;) {
            float t = 0;
            const bool over = eng::IntervalAction::advance(&leg_elapsed_, period_, left, &t, &left);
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
        // The first fade starts from the node's own colour, later ones from the tint just reached.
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

eng::IntervalAction* Make_Piece_Legs(std::initializer_list<Piece_Leg> legs, std::function<void(eng::Node*)> end) {
    auto* a = new Legs(legs, std::move(end));
    a->autorelease();
    return a;
}

// Takes 0.2 + 0.15 + 0.1 = 0.45 s: to the scales a and b, over to c and d, then back to 1. That
// last leg leaves the node at normal size when the end call comes.
eng::IntervalAction* Make_Land_Squash(float a, float b, float c, float d, std::function<void(eng::Node*)> end) {
    return Make_Piece_Legs(
        {Piece_Leg::Scale(0.2f, a, b, 1 / 0.9f), Piece_Leg::Scale(0.15f, c, d, 0.3f), Piece_Leg::Scale(0.1f, 1.0f, 1.0f)},
        std::move(end));
}
