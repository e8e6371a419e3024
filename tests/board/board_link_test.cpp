// Travel through links between areas into a cell that its own area feeds too: a piece that
// starts through a link holds that cell for the whole trip, so the line beside it, the fall
// into it, the diagonal slide and its spawner leave it alone; two pieces never share a cell and
// no piece waits at a link for ever.
#include <functional>

#include "Board_Test.h"
#include "Map_Info.h"

namespace test {
namespace {

class Board_Link : public Board_Test {
protected:
    Slot* Cell(int area, int col, int row) {
        return stage().Get_Area(area)->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
    }
    // Every piece in play is the piece of the cell it names: none was pushed out by another
    // moving in.
    std::string Shared_Cell() {
        for (int i = 0; i < stage().Get_Block_Total(); ++i) {
            const CBlock* b = stage().Get_Block(i);
            const Slot* s = b->Get_Slot();
            if (b->Get_State() == BLOCK_STATE_FREE || !s || s->Get_Block() == b) continue;
            return "piece " + std::to_string(i) + " (state " + std::to_string(b->Get_State()) + ") lost " + Board_Dump_Cell(*s);
        }
        return "";
    }
    // Steps until the board waits for a swap, checking on every frame that no two pieces share
    // a cell.
    void Rest(const std::string& what) {
        std::string shared;
        const bool rest = sim().Run_Until(
            [&] {
                if (shared.empty()) shared = Shared_Cell();
                return sim().Ready() || sim().Ended();
            },
            30);
        ASSERT_EQ(shared, "") << what;
        ASSERT_TRUE(rest) << what << ": the board did not settle; trace " << sim().Trace_Text() << "\n" << Board_Dump(stage());
    }
    void Hammer(int col, int row) {
        sim().Use_Item(0, col, row);
        Rest("the hammer on (" + std::to_string(col) + "," + std::to_string(row) + ")");
    }
};

TEST_F(Board_Link, AHammerOnACellFedByALinkAndASidewaysLineSettles) {
    // Area 0's top line flows right; (8,4) on it is also where area 1's link from (0,4) leads.
    // Freed by the hammer, the cell is wanted by the link and by the line at once.
    for (long seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        Stage_Map map;
        Make_Link_Side_Feed(&map);
        ASSERT_TRUE(Build(map, seed)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        ASSERT_NO_FATAL_FAILURE(Rest("the first fill"));
        CBlock* linked = Cell(1, 0, 4)->Get_Block();
        ASSERT_NO_FATAL_FAILURE(Hammer(8, 4));
        // The link's piece went through; the line filled up behind it.
        EXPECT_EQ(linked->Get_Area(), stage().Get_Area(0));
        for (int r = 0; r < 9; ++r) EXPECT_NE(Cell(0, 8, r)->Get_Block(), nullptr) << "row " << r;
        ASSERT_NO_FATAL_FAILURE(Hammer(8, 4));
    }
}

// The diagonal slide: (7,4) of area 0 lies under a waffle, so nothing falls into it and no
// spawner's chain fills it; area 1's column 4 has no spawner. The pieces of (8,3) and (8,5) beside
// the waffle would slide into it.
void Make_Under_Waffle(Stage_Map* m) {
    m->Reset();
    Set_Header(m, 6, 20, 10, 100000);
    DATA_AREA_INFO* played = Add_Area(m, 0);
    Area_Full(played, MAP_DIRECTION_DOWN);
    played->Base.Set(8, 4, 90);
    DATA_AREA_INFO* feeder = Add_Area(m, 1);
    Area_Full(feeder, MAP_DIRECTION_DOWN);
    feeder->Create_Count = 0;
    for (int r = 0; r < 9; ++r) {
        if (r != 4) feeder->Add_Create(Data_Block_Info(8, static_cast<uint8_t>(r)));
    }
    feeder->Add_Connect(Data_Connect_Info(1, 0, 4), Data_Connect_Info(0, 7, 4));
}

TEST_F(Board_Link, TheFarCellIsHeldForTheWholeTripAgainstEveryOtherWayIn) {
    struct Case {
        const char* way;
        std::function<void(Stage_Map*)> make;
        int col, row;            // the far cell in area 0
        int from_col, from_row;  // the link's start in area 1
        // Hammered before: the columns they end take new pieces, which step after the link's.
        std::vector<std::pair<int, int>> first;
    };
    const Link_Layout fall{MAP_DIRECTION_UP, false, MAP_DIRECTION_DOWN, Link_Shape::One};
    const Link_Layout spawner{LINK_FEED_SPAWNER, false, MAP_DIRECTION_DOWN, Link_Shape::One};
    const std::vector<Case> cases = {
        {"the line beside it", Make_Link_Side_Feed, 8, 4, 0, 4, {}},
        {"the fall into it", [&](Stage_Map* m) { Make_Link_Stage(fall, m); }, 4, 4, 0, 4, {}},
        {"its spawner", [&](Stage_Map* m) { Make_Link_Stage(spawner, m); }, 8, 4, 0, 4, {}},
        {"the diagonal slide", Make_Under_Waffle, 7, 4, 0, 4, {{0, 3}, {0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Stage_Map map;
        c.make(&map);
        ASSERT_TRUE(Build(map, 1)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        ASSERT_NO_FATAL_FAILURE(Rest("the first fill"));
        for (const auto& [col, row] : c.first) ASSERT_NO_FATAL_FAILURE(Hammer(col, row));
        Slot* far = Cell(0, c.col, c.row);
        CBlock* linked = Cell(1, c.from_col, c.from_row)->Get_Block();
        sim().Use_Item(0, c.col, c.row);
        ASSERT_TRUE(sim().Run_Until([&] { return linked->Get_State() == BLOCK_STATE_CONNECT; }, 5)) << "the link never started\n"
                                                                                                    << Board_Dump(stage());
        while (linked->Get_State() == BLOCK_STATE_CONNECT && sim().Frame_Count() < 100000) {
            ASSERT_EQ(far->Get_Block(), nullptr) << "taken during the trip: " << Board_Dump_Cell(*far);
            ASSERT_EQ(far->Get_Link_Block(), linked);
            ASSERT_FALSE(far->Is_Free());
            sim().Frame();
        }
        EXPECT_EQ(linked->Get_Slot(), far);
        EXPECT_EQ(far->Get_Link_Block(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Rest("after the trip"));
    }
}

TEST_F(Board_Link, APieceHitOnItsWayHoldsTheCellNoLonger) {
    Stage_Map map;
    Make_Link_Side_Feed(&map);
    ASSERT_TRUE(Build(map, 1)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    ASSERT_NO_FATAL_FAILURE(Rest("the first fill"));
    Slot* far = Cell(0, 8, 4);
    CBlock* linked = Cell(1, 0, 4)->Get_Block();
    sim().Use_Item(0, 8, 4);
    ASSERT_TRUE(sim().Run_Until([&] { return linked->Get_State() == BLOCK_STATE_CONNECT; }, 5));
    ASSERT_EQ(far->Get_Link_Block(), linked);
    linked->Set_State(BLOCK_STATE_DEL);  // as a hit on its way would
    EXPECT_EQ(far->Get_Link_Block(), nullptr);
    EXPECT_TRUE(far->Is_Free());
    // The line moves in, the next piece of area 1 waits for its turn, and the board settles.
    ASSERT_NO_FATAL_FAILURE(Rest("the removal"));
    EXPECT_NE(far->Get_Block(), nullptr);
}

}  // namespace
}  // namespace test
