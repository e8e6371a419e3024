// Cells that no piece can ever reach again must not hold the turn open: one fed only by a link
// whose far side holds a waffle, and a column under a caged spawner whose side lines flow away
// from it. A cell a neighbour can still slide into is waited for.
#include "Board_Test.h"
#include "Map_Info.h"

namespace test {
namespace {

using Cells = std::vector<std::tuple<int, int, std::string>>;

class Board_Settle : public Board_Test {
protected:
    // Removes the piece in a cell as a match would and plays until the board waits again.
    void Remove(int col, int row) {
        ASSERT_NE(Piece(col, row), nullptr);
        Piece(col, row)->Set_Match(BLOCK_MATCH_STATE_DEL);
        stage().Set_Delay_Match_Run(0.05f);
        stage().Set_State(STAGE_STATE_MATCH);
        Settle();
        EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY) << sim().Trace_Text();
    }
    static std::string Colour(int col, int row) { return std::to_string((row + 2 * col) % 5 + 1); }
};

TEST_F(Board_Settle, ACellFedOnlyThroughALinkBlockedByAWaffleSettlesEmpty) {
    // Area 1 flows into the top line of area 0, which has no spawner of its own; the piece of
    // area 1 that would feed (8, 4) is a waffle.
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    DATA_AREA_INFO* played = Add_Area(&map, 0);
    Area_From_Text(played, Pattern_Lines(false));
    DATA_AREA_INFO* feeder = Add_Area(&map, 1);
    Area_Full(feeder, MAP_DIRECTION_DOWN);
    feeder->Base.Set(0, 4, 90);
    for (int r = 0; r < 9; ++r) {
        feeder->Add_Connect(Data_Connect_Info(1, 0, static_cast<uint8_t>(r)), Data_Connect_Info(0, 8, static_cast<uint8_t>(r)));
    }
    ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    ASSERT_EQ(stage().Get_Area_Index(), 0);
    Settle();
    Remove(8, 4);
    EXPECT_EQ(Piece(8, 4), nullptr);
    // The lines beside it still refill through their links.
    Remove(8, 2);
    EXPECT_NE(Piece(8, 2), nullptr);
}

TEST_F(Board_Settle, AColumnUnderACagedSpawnerSettlesWhenItsSideLinesFlowAway) {
    // Line 4 falls from a caged spawner at its top; lines 0-3 flow left and 5-8 right, from
    // spawners on lines 3 and 5, so nothing beside line 4 can slide into it.
    Cells cells;
    for (int c = 0; c < 9; ++c) {
        cells.emplace_back(c, 3, Colour(c, 3) + "*");
        cells.emplace_back(c, 5, Colour(c, 5) + "*");
    }
    cells.emplace_back(8, 4, Colour(8, 4) + "*");
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    Area_From_Text(a, Pattern_Lines(false, cells));
    Data_SLOT_Info* dir = a->Make_Direction();
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            dir->Set(c, r, static_cast<uint8_t>(r < 4 ? MAP_DIRECTION_LEFT : r > 4 ? MAP_DIRECTION_RIGHT : MAP_DIRECTION_DOWN));
        }
    }
    a->Top->Set(8, 4, 120);
    ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    ASSERT_NE(Piece(8, 4), nullptr);
    ASSERT_EQ(Piece(8, 4)->Get_Overlap_Kind(), 120);
    Remove(4, 4);
    // Lines 5 to 7 moved down one; the cell under the cage stays empty for good.
    EXPECT_EQ(Piece(7, 4), nullptr);
    for (int c = 0; c < 7; ++c) EXPECT_NE(Piece(c, 4), nullptr) << "col " << c;
}

TEST_F(Board_Settle, ACellANeighbourCanSlideIntoIsFilledBeforeTheBoardSettles) {
    // The same caged spawner over a column, but every line falls down: the pieces on the top
    // line beside it slide in, and the spawners beside refill behind them.
    Cells cells;
    for (int r = 0; r < 9; ++r) cells.emplace_back(8, r, Colour(8, r) + "*");
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    Area_From_Text(a, Pattern_Lines(false, cells));
    a->Top->Set(8, 4, 120);
    ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    Remove(4, 4);
    for (int c = 0; c < 9; ++c) EXPECT_NE(Piece(c, 4), nullptr) << "col " << c;
}

}  // namespace
}  // namespace test
