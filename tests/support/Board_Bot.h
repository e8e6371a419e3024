// A player for the harness: on a settled board waiting for a swap it lists every valid swap
// and plays one chosen with its own random stream, until the stage ends.
#pragma once

#include <set>
#include <tuple>
#include <vector>

#include "engine/random.h"

class Stage;

namespace test {

class Board_Sim;

struct Board_Swap {
    int col, row, dcol, drow;  // the touched cell and the way to its neighbour
    bool operator<(const Board_Swap& o) const {
        return std::tie(col, row, dcol, drow) < std::tie(o.col, o.row, o.dcol, o.drow);
    }
};

class Board_Bot {
public:
    explicit Board_Bot(long seed) { rng_.seed(seed); }

    // Swaps of two movable neighbours in the area being played that make a run of three, a
    // 2 x 2 square, bring two specials together or move a colour bomb.
    static std::vector<Board_Swap> List_Swaps(const Stage& stage);
    // Every swap of two movable neighbours.
    static std::vector<Board_Swap> List_Pairs(const Stage& stage);

    // Plays until the stage ends, the watchdog fires, `seconds` of play pass or `max_swaps`
    // swaps are made (negative: no limit); returns the swaps made.
    int Play(Board_Sim& sim, double seconds, int max_swaps = -1);

private:
    eng::Rand48 rng_;
};

}  // namespace test
