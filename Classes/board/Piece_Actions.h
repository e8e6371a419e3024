// Actions the board and its effects run by the dozen, each stepped as one action with the very
// values, frame by frame, of the engine's steps it stands for (the time each step keeps, and the
// time one leaves over going on into the next in the same frame, as a sequence carries it).
#pragma once

#include <functional>
#include <initializer_list>

#include "engine/types.h"

namespace eng {
class Action;
class IntervalAction;
class Node;
}  // namespace eng

// One step of such a sequence: a scale, a tint, or both side by side (a parallel of the two, of
// one length and one easing), from the node's own at the step's start, eased as easeIn with that
// power (easeOut at rate r is the power 1 / r; 1 for none); or a hide.
struct Piece_Leg {
    enum class Kind { Scale, Tint, Scale_Tint, Hide };
    static Piece_Leg Scale(float duration, float sx, float sy, float ease_power = 1);
    static Piece_Leg Tint(float duration, eng::Color3 colour, float ease_power = 1);
    static Piece_Leg Scale_Tint(float duration, float s, eng::Color3 colour, float ease_power = 1);
    static Piece_Leg Hide();

    Kind kind = Kind::Hide;
    float duration = 0;
    float power = 1;
    float scale_x = 1, scale_y = 1;
    eng::Color3 colour;
};

// Up to three legs one after another, then `end` (may be empty).
eng::IntervalAction* Make_Piece_Legs(std::initializer_list<Piece_Leg> legs, std::function<void(eng::Node*)> end = {});

// The squash a piece shows as it lands: a scale to (a, b) eased out at rate 0.9 in 0.2 s, to
// (c, d) eased in at rate 0.3 in 0.15 s, to (1, 1) in 0.1 s, then `end`.
eng::IntervalAction* Make_Land_Squash(float a, float b, float c, float d, std::function<void(eng::Node*)> end);

// The flashing of a special's or timer's overlay for ever: a tint to white in `period`, then to
// black in `period`.
eng::Action* Make_Blink(float period);
