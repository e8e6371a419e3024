#include "support/Board_Bot.h"

#include <set>

#include "Stage.h"
#include "support/Board_Sim.h"

namespace test {

int Board_Bot::Play(Board_Sim& sim, double seconds, int max_swaps) {
    int moves = 0;
    std::set<Board_Swap> tried;
    const double end = sim.Seconds() + seconds;
    while (!sim.Ended() && !sim.Watchdog_Fired() && sim.Seconds() < end && (max_swaps < 0 || moves < max_swaps)) {
        if (sim.stage().Get_State() == STAGE_STATE_MATCH) tried.clear();
        if (!sim.Ready()) {
            sim.Frame();
            continue;
        }
        std::vector<Board_Swap> options;
        for (const Board_Swap& s : Board_List_Swaps(sim.stage())) {
            if (!tried.count(s)) options.push_back(s);
        }
        // The board sees a move the prediction missed: try the remaining pairs one by one.
        if (options.empty()) {
            for (const Board_Swap& s : Board_List_Pairs(sim.stage())) {
                if (!tried.count(s)) options.push_back(s);
            }
        }
        if (options.empty()) {
            sim.Frame();
            continue;
        }
        const Board_Swap& pick = options[static_cast<size_t>(rng_.next() % static_cast<long>(options.size()))];
        tried.insert(pick);
        sim.Swap(pick.col, pick.row, pick.dcol, pick.drow);
        ++moves;
    }
    return moves;
}

}  // namespace test
