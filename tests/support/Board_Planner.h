// A player that plans. On a settled board waiting for a swap it lists the candidate swaps
// (Board_List_Swaps, ranked by Board_Swap_Worth), plays each forward to rest in a fork of the
// process, and makes the one that did most for the stage's goals: goal progress first (the
// hits still needed, Board_Goal_Left), then the specials it leaves on the board, then score.
// The best few are looked at one move further: after their rest the fork tries the next
// swaps the same way, and a candidate is worth its best follow-up.
//
// A fork is an exact copy of the board, the host's effects and the engine, made in well under
// a millisecond, and the game itself is never touched by a try. Before it plays, each fork
// reseeds the program's generator with a stream of the planner's own, so the pieces that fall
// in during a try are the planner's guess and never the game's real refills: it plans with
// what a player sees and no more. A fork and its copied pages are over a third of a try: a try
// after which nothing is tried (the last follow-up of a deep one) plays in the fork it starts
// from, and a lone candidate is taken without looking further.
#pragma once

#include <cstdint>
#include <set>

#include "Board_Moves.h"

namespace test {

class Board_Sim;

struct Plan_Budget {
    int first = 6;            // swaps tried forward from the board as it stands
    int deep = 2;             // of those, the best ones also looked at one move further
    int second = 2;           // follow-up swaps tried after each of those
    double try_seconds = 25;  // simulated seconds a try may run before it is judged as it stands
    // At most first + deep x second tries a move: 10 with these figures.
    int Per_Move() const { return first + deep * second; }
};

struct Plan_Stats {
    long moves = 0;   // swaps made
    long tries = 0;   // forward simulations
    long frames = 0;  // frames stepped inside them
};

class Board_Planner {
public:
    explicit Board_Planner(long seed, Plan_Budget budget = Plan_Budget());

    // Plays until the stage ends, the watchdog fires, `seconds` of play pass or `max_swaps`
    // swaps are made (negative: no limit); returns the swaps made.
    int Play(Board_Sim& sim, double seconds, int max_swaps = -1);
    // The swap it makes on a board that is ready for one, leaving out `skip`; false when no
    // listed swap makes a match.
    bool Choose(Board_Sim& sim, const std::set<Board_Swap>& skip, Board_Swap* pick);

    const Plan_Stats& Stats() const { return stats_; }
    const Plan_Budget& Budget() const { return budget_; }

    // What a try found, and how it ranks.
    struct Outcome {
        bool matched = false;   // the swap made a match (a swap that does not is undone, no move)
        int end = 0;            // 0 at rest, 1 goals met, 2 failed or stuck
        double progress = 0;    // share of the stage's goals done by the try (by hits)
        double specials = 0;    // specials left on the board, weighted by what they clear
        double next_worth = 0;  // what the best next swap is worth without cascades (Board_Swap_Worth)
        double danger = 0;      // timer pieces about to run out
        int score = 0;
        int moves_left = 0;
        long frames = 0;
        uint64_t picture = 0;  // the board at the try's rest (Board_Sim::Picture)
        // Goals met beats everything, then goal progress, then the specials left (and the
        // best next swap, less any timer about to run out), then score; a failure ranks below
        // any move that goes on, a swap without a match below all.
        double Value() const;
    };

    // One try of `swap` from the board as it stands, measured against it (for tests and the
    // benchmark; Choose makes its tries the same way).
    Outcome Try_Swap(Board_Sim& sim, const Board_Swap& swap);

private:
    class Fork;
    void Set_Base(const Board_Sim& sim);
    Outcome Measure(const Board_Sim& sim) const;
    // Plays `swap` to rest on `sim` with the generator seeded from `stream`, and measures it.
    Outcome Play_Try(Board_Sim& sim, const Board_Swap& swap, long stream) const;

    Plan_Budget budget_;
    long seed_;
    Plan_Stats stats_;
    // Hits each goal needed when play began: progress is measured against them.
    double start_hits_[3] = {0, 0, 0};
    double base_specials_ = 0;
    int base_score_ = 0;
    double base_hits_[3] = {0, 0, 0};
    bool started_ = false;
    // The parent's ends of the pipes to forks still waiting: a new fork closes its copies.
    std::set<int> fds_;
};

}  // namespace test
