/*
 * Gives board tests a fresh game for each map and the means to run it until it waits. Build writes
 * the map as stage 1, points the loader at that folder and only then creates the sim, so a second
 * call replaces the first game.
 */
#include "Board_Test.h"

#include "Info.h"

namespace test {

void Board_Test::SetUp() {
    Engine_Test::SetUp();
    g_Info.Set_Stage_Select(0);
    Board_Sim::Reset_Play_State();
}

void Board_Test::TearDown() {
    // The sim goes first, while the engine it runs on is still up.
    sim_.reset();
    Engine_Test::TearDown();
}

bool Board_Test::Build(const Stage_Map& map, long seed) {
    sim_.reset();
    if (!Board_Sim::Write_Map(map, writable(), 1)) return false;
    Board_Sim::Use_Folder(writable(), 1);
    sim_ = std::make_unique<Board_Sim>();
    return sim_->Build(seed);
}

bool Board_Test::Build_Area(const std::vector<std::string>& lines, int colours, long seed, uint8_t gravity, int moves) {
    Stage_Map map;
    Set_Header(&map, colours, moves, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), lines, gravity);
    return Build(map, seed);
}

CBlock* Board_Test::Piece(int col, int row) {
    const Area* a = stage().Get_Area();
    const Slot* s = a ? a->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false) : nullptr;
    return s ? s->Get_Block() : nullptr;
}

void Board_Test::Settle(double seconds) {
    const bool ok = sim().Run_Until([this] { return sim().Ready() || sim().Ended(); }, seconds);
    // A failed assert leaves only this helper; the calling test runs on.
    ASSERT_TRUE(ok) << "the board did not settle; trace " << sim().Trace_Text() << "\n" << Board_Dump(stage());
}

}  // namespace test
