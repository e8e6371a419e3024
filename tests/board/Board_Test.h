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
    bool Build_Area(const std::vector<std::string>& lines, int colours = 6, long seed = 1, uint8_t gravity = 204, int moves = 20);
    Board_Sim& sim() { return *sim_; }
    Stage& stage() { return sim_->stage(); }
    Board_Host& host() { return sim_->host(); }
    // The piece in a cell of the area being played, or null.
    CBlock* Piece(int col, int row);
    // Runs until the board waits for a swap again (or fails the test after `seconds`).
    void Settle(double seconds = 20);

    std::unique_ptr<Board_Sim> sim_;
};

}  // namespace test
