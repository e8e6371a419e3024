// A player for the harness: on a settled board waiting for a swap it lists every valid swap
// (Board_List_Swaps) and plays one chosen with its own random stream, until the stage ends.
#pragma once

#include <functional>
#include <set>

#include "Board_Moves.h"
#include "engine/random.h"

class Stage;

namespace test {

class Board_Sim;

using ::Board_Swap;

// Picks the next swap on a board waiting for one, given the swaps tried since the last match and
// the swaps made so far in this play; false when it has none (a frame passes).
using Board_Pick = std::function<bool(const std::set<Board_Swap>& tried, int moves, Board_Swap* pick)>;

// Plays the swaps `pick` gives, each once until a match, until the stage ends, the watchdog
// fires, `seconds` of play pass or `max_swaps` swaps are made (negative: no limit); returns the
// swaps made.
int Board_Play(Board_Sim& sim, double seconds, int max_swaps, const Board_Pick& pick);

class Board_Bot {
public:
    explicit Board_Bot(long seed) { rng_.seed(seed); }

    // Plays until the stage ends, the watchdog fires, `seconds` of play pass or `max_swaps`
    // swaps are made (negative: no limit); returns the swaps made.
    int Play(Board_Sim& sim, double seconds, int max_swaps = -1);

private:
    eng::Rand48 rng_;
};

}  // namespace test
