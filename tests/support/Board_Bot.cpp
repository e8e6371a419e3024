/*
 * Drives a simulated board by alternating between a swap from a picker and a frame of waiting.
 * Each swap made goes into a set that is handed back to the picker, and the bot draws at random
 * from the listed swaps not yet in that set.
 */
#include "support/Board_Bot.h"

#include <set>

#include "Stage.h"
#include "support/Board_Sim.h"

namespace test {

int Board_Play(Board_Sim& sim, double seconds, int max_swaps, const Board_Pick& pick) {
    int moves = 0;
    std::set<Board_Swap> tried;
    const double end = sim.Seconds() + seconds;
    while (!sim.Ended() && !sim.Watchdog_Fired() && sim.Seconds() < end && (max_swaps < 0 || moves < max_swaps)) {
        // A match changes the board, so a swap that did nothing before it may work now.
        if (sim.stage().Get_State() == STAGE_STATE_MATCH) tried.clear();
        Board_Swap swap{};
        if (!sim.Ready() || !pick(tried, moves, &swap)) {
            // With no swap made, this frame lets the board settle and the end time approach.
            sim.Frame();
            continue;
        }
        tried.insert(swap);
        sim.Swap(swap.col, swap.row, swap.dcol, swap.drow);
        ++moves;
    }
    return moves;
}

int Board_Bot::Play(Board_Sim& sim, double seconds, int max_swaps) {
    return Board_Play(sim, seconds, max_swaps, [&](const std::set<Board_Swap>& tried, int, Board_Swap* pick) {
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
        if (options.empty()) return false;
        *pick = options[static_cast<size_t>(rng_.next() % static_cast<long>(options.size()))];
        return true;
    });
}

}  // namespace test
