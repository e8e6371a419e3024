// How much of a stage's goals is still to do, read from what the player sees: the goal
// counters of the head-up display and the obstacles left on the board. For the planning bot,
// which weighs its tries by it, and for the difficulty report (goal left on a lost game).
#pragma once

namespace test {

class Board_Sim;

struct Board_Goal_Left {
    static constexpr int kGoals = 3;
    int goals = 0;  // goal slots in use
    // Per goal: what its counter still asks for, and its size on the map.
    int left[kGoals] = {0, 0, 0};
    int size[kGoals] = {0, 0, 0};
    // Per goal, in hits still needed: a cracker of three lives is three, a candy under two
    // glass lives is three, a gingerbread man also counts the cells it still has to fall.
    double hits[kGoals] = {0, 0, 0};

    // The mean share of each goal still to do, 0 (met) to 1 (untouched).
    double Share() const;
};

Board_Goal_Left Goal_Left(const Board_Sim& sim);

}  // namespace test
