// Actions and easing. Every factory returns a new, autoreleased action; running it on a node
// (Node::runAction) keeps it alive. Interval actions end exactly on their target.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/types.h"

namespace eng {

class Node;
class Texture;

// An action with a length. update(t) gets the eased fraction 0..1; containers drive it.
class IntervalAction : public Action {
public:
    // Frame times are floats: steps that add up to the duration in decimal (30 x 0.01 s for
    // 0.3 s) land this close to it, so within it counts as the end.
    static constexpr float kEpsilon = 1e-4f;

    explicit IntervalAction(float duration);
    float duration() const { return duration_; }
    float elapsed() const { return static_cast<float>(elapsed_); }

    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const final { return done_; }  // final: containers read it without a call
    IntervalAction* clone() const override = 0;
    // Fraction 0..1 of the way; at 1 the node holds the exact end value. Easing may pass
    // values a little outside 0..1 (an elastic overshoot).
    virtual void update(float t) = 0;

    // One step's clock, as step() keeps it, for actions that run a chain of steps themselves:
    // adds dt to *elapsed; once within kEpsilon of `duration` gives true, *t 1 and *left the
    // time past the end (rounding noise below kEpsilon counts as none), else *t the fraction
    // done and *left 0.
    static bool advance(double* elapsed, float duration, float dt, float* t, float* left) {
        *elapsed += dt;
        if (*elapsed + kEpsilon < duration) {
            *t = static_cast<float>(*elapsed / duration);
            *left = 0;
            return false;
        }
        const double over = *elapsed - duration;
        *left = over > kEpsilon ? static_cast<float>(over) : 0.0f;
        *t = 1;
        return true;
    }

protected:
    float duration_;
    double elapsed_ = 0;  // double: long runs of float frame times would drift
    bool done_ = false;
};

// The fraction t of the way from a to b, as moves, scales and turns set it: at t == 1 it is b
// itself, as a + (b - a) does not always round back to b.
inline float lerpValue(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
inline Vec2 lerpValue(Vec2 a, Vec2 b, float t) { return {lerpValue(a.x, b.x, t), lerpValue(a.y, b.y, t)}; }

// A colour or opacity channel the fraction t of the way from a to b, as fades and tints set it
// (exactly b at t == 1). Halves round away from zero, as lround does, without its call:
// v + 0.5 is exact in double.
inline uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    const float fa = static_cast<float>(a);
    const float v = t == 1 ? static_cast<float>(b) : fa + (static_cast<float>(b) - fa) * t;
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 255) return 255;
    return static_cast<uint8_t>(static_cast<double>(v) + 0.5);
}

// ---- moves, scales, fades, tints, turns ----
IntervalAction* moveTo(float d, Vec2 p);
IntervalAction* moveBy(float d, Vec2 delta);
IntervalAction* jumpBy(float d, Vec2 delta, float height, int jumps = 1);
IntervalAction* jumpTo(float d, Vec2 p, float height, int jumps = 1);
IntervalAction* scaleTo(float d, float s);
IntervalAction* scaleTo(float d, float sx, float sy);
IntervalAction* scaleBy(float d, float s);
IntervalAction* fadeTo(float d, uint8_t opacity);
IntervalAction* fadeIn(float d);
IntervalAction* fadeOut(float d);
IntervalAction* tintTo(float d, Color3 c);
IntervalAction* rotateBy(float d, float degrees);
IntervalAction* rotateTo(float d, float degrees);  // the short way round; ends on `degrees` itself

// ---- time and instant steps (instant steps are zero-length interval actions) ----
IntervalAction* wait(float d);
IntervalAction* call(std::function<void()> fn);
IntervalAction* callN(std::function<void(Node*)> fn);  // receives the node running it
IntervalAction* show();
IntervalAction* hide();
IntervalAction* place(Vec2 p);
IntervalAction* removeSelf();

// ---- containers ----
// One after another; instant steps fire in order when reached, and time left over by one
// step carries into the next, so long chains do not drift. A step listed twice in one
// container runs as its own copy.
IntervalAction* seq(std::initializer_list<IntervalAction*> steps);
IntervalAction* seq(const std::vector<IntervalAction*>& steps);
// All together; lasts as long as the longest.
IntervalAction* par(std::initializer_list<IntervalAction*> steps);
IntervalAction* par(const std::vector<IntervalAction*>& steps);
IntervalAction* repeat(IntervalAction* a, int times);
// Restarts its action for ever, carrying left-over time so cycles keep exact time. A cycle of
// no length (a lone call) runs once a frame.
Action* forever(IntervalAction* a);

// ---- frame animation: pictures cut from textures, a fixed time each ----
struct AnimFrame {
    Texture* texture = nullptr;  // null: use frameName
    Rect rect;
    std::string frameName;
};
// The target must be a Sprite. The sprite keeps the last picture at the end.
IntervalAction* animate(const std::vector<AnimFrame>& frames, float secondsPerFrame);

// ---- easing (wraps an interval action) ----
// Meant for moves, scales, turns and fades. A container under easing follows the eased time
// forward only: an elastic overshoot brings it to its end early instead of wobbling.
IntervalAction* easeIn(IntervalAction* a, float rate);   // t^rate
IntervalAction* easeOut(IntervalAction* a, float rate);  // t^(1/rate)
IntervalAction* easeInOut(IntervalAction* a, float rate);
IntervalAction* elasticOut(IntervalAction* a, float period = 0.3f);

namespace easing {
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float elasticOut(float t, float period);
}  // namespace easing

}  // namespace eng
