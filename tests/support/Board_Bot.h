// A player for the harness: on a settled board waiting for a swap it lists every valid swap
// (Board_List_Swaps) and plays one chosen with its own random stream, until the stage ends.
#pragma once

#include "Board_Moves.h"
#include "engine/random.h"

class Stage;

namespace test {

class Board_Sim;

using ::Board_Swap;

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
