// The board tests' fixture: a fresh runtime, clean board globals, maps written into the test's
// own folder as stage 1, and a harness around the built board.
#pragma once

#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "Board_Dump.h"
#include "Stage_Map.h"
#include "support/Board_Corpus.h"
#include "support/Board_Bot.h"
#include "support/Board_Sim.h"
#include "support/Test_Env.h"

namespace test {

class Board_Test : public Engine_Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `map` as stage 1 and builds a board from it with the given seed.
    bool Build(const Stage_Map& map, long seed = 1);
    // One area from text lines (see Area_From_Text), with a header of `colours` and a goal.
    bool Build_Area(const std::vector<std::string>& lines, int colours = 6, long seed = 1, uint8_t gravity = 204,
                    int moves = 20);
    Board_Sim& sim() { return *sim_; }
    Stage& stage() { return sim_->stage(); }
    Board_Host& host() { return sim_->host(); }
    // The piece in a cell of the area being played, or null.
    CBlock* Piece(int col, int row);
    // Runs until the board waits for a swap again (or fails the test after `seconds`).
    void Settle(double seconds = 20);

    std::unique_ptr<Board_Sim> sim_;
};

// A 9 x 9 grid of 5 colours with no run and no move: colour (row + 2 col) mod 5 + 1. Cells can
// be overridden; spawners go on the top line when asked.
std::vector<std::string> Pattern_Lines(bool spawners, const std::vector<std::tuple<int, int, std::string>>& cells = {});
// The pattern with two moves: (2,2) right makes a run of three on line 2 and a cascade in
// column 0; (2,0) up is the other.
std::vector<std::string> Cascade_Lines();

}  // namespace test
