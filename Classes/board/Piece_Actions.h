// Actions the pieces run by the dozen, each stepped as one action with the very values, frame
// by frame, of the engine's steps it stands for (the time each step keeps and the time one
// leaves over into the next in the same frame, as a sequence carries it).
#pragma once

#include <functional>

namespace eng {
class Action;
class IntervalAction;
class Node;
}  // namespace eng

// The squash a piece shows as it lands: a scale to (a, b) eased out at rate 0.9 in 0.2 s, to
// (c, d) eased in at rate 0.3 in 0.15 s, to (1, 1) in 0.1 s, then `end`.
eng::IntervalAction* Make_Land_Squash(float a, float b, float c, float d, std::function<void(eng::Node*)> end);

// The flashing of a special's or timer's overlay for ever: a tint to white in `period`, then to
// black in `period`.
eng::Action* Make_Blink(float period);
