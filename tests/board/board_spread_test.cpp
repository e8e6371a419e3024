// Obstacles under explosions, and the obstacles that spread between turns: jam beside a live
// jam, sugar over the cells matched with it, waffles one piece a turn. Timer pieces count down
// with paid moves only.
#include <cstdio>

#include "Board_Globals.h"
#include "Board_Test.h"
#include "CResource.h"
#include "ICE.h"
#include "JAM.h"
#include "Map_Info.h"
#include "engine/sprite.h"

namespace test {
namespace {

using Cells = std::vector<std::tuple<int, int, std::string>>;

class Board_Spread : public Board_Test {
protected:
    // The no-run pattern, nothing falls; bottom codes and cages on top as given.
    void Lay(const Cells& cells, int t0, int c0, const Cells& bottom = {}, const Cells& top = {}) {
        Stage_Map map;
        Set_Header(&map, 6, 20, t0, c0);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Pattern_Lines(false, cells), 0);
        for (const auto& [c, r, code] : bottom) a->Bottom->Set(c, r, static_cast<uint8_t>(std::stoi(code)));
        for (const auto& [c, r, code] : top) a->Top->Set(c, r, static_cast<uint8_t>(std::stoi(code)));
        ASSERT_TRUE(Build(map, 5)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
    }
    Slot* Cell(int c, int r) { return stage().Get_Area()->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), false); }
    Slot_Mgr* Mgr() { return stage().Get_Slot_Mgr(); }
    int Jams() { return Mgr()->Get_Count_ICE(255); }
    bool Jam_At(int c, int r) { return Cell(c, r)->Get_ICE() && Cell(c, r)->Get_ICE()->Get_Life() == 1; }
    bool Sugar_At(int c, int r) { return Cell(c, r)->Get_JAM() && Cell(c, r)->Get_JAM()->Get_CHK() == 1; }
    bool Waffle_At(int c, int r) { return Piece(c, r) && Piece(c, r)->Get_Kind() == BLOCK_KIND_ROCK; }
};

// ---------------------------------------------------------------- obstacles under a rocket

TEST_F(Board_Spread, ARocketHitsEachObstacleOnItsLineOnce) {
    // One line: a horizontal line clearer, then a caged piece, a cake of 3, a cookie of 2, a
    // waffle of 2, a piece under a glass box of 2, a candy under a glass box of 1, a three-move
    // pickup and a gingerbread man.
    Lay({{4, 0, "60"}, {4, 2, "12"}, {4, 3, "141"}, {4, 4, "91"}, {4, 6, "100"}, {4, 7, "146"}, {4, 8, "30"}}, 100, 2, {},
        {{4, 1, "120"}, {4, 5, "111"}, {4, 6, "110"}});
    CBlock* caged = Piece(4, 1);
    CBlock* cake = Piece(4, 2);
    CBlock* cookie = Piece(4, 3);
    CBlock* waffle = Piece(4, 4);
    CBlock* glass = Piece(4, 5);
    CBlock* ginger = Piece(4, 8);
    Piece(4, 0)->Set_Match(BLOCK_MATCH_STATE_DEL);
    stage().Set_Delay_Match_Run(0.05f);
    stage().Set_State(STAGE_STATE_MATCH);
    Settle();
    EXPECT_EQ(Piece(4, 1), caged);  // the cage breaks, the piece stays
    EXPECT_EQ(caged->Get_Overlap_Kind(), 0);
    EXPECT_EQ(cake->Get_Life(), 2);
    EXPECT_EQ(cake->Get_SPR()->frameName(), "block_cake_02.png");
    EXPECT_EQ(cookie->Get_Life(), 1);
    EXPECT_EQ(waffle->Get_Life(), 1);
    EXPECT_EQ(stage().Get_Rock_Match(), 1);
    EXPECT_EQ(Piece(4, 5), glass);
    EXPECT_EQ(glass->Get_Life(), 1);
    EXPECT_EQ(glass->Get_Overlap_Kind(), 111);
    EXPECT_EQ(Piece(4, 6), nullptr);  // the candy's glass broke: collected
    EXPECT_EQ(Piece(4, 7), nullptr);
    EXPECT_EQ(Piece(4, 8), ginger);  // explosions pass over gingerbread men
    // The pickup's three moves and the candy arrive when their flights land.
    EXPECT_EQ(host().Get_Moves(), 22);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Goal_Count(0) == 1; }, 4));
    EXPECT_EQ(host().Count("Set_Effect_Part(10, "), 1);
    EXPECT_EQ(host().Count("Set_Effect_Part(110, "), 2);
}

// ---------------------------------------------------------------- jam

TEST_F(Board_Spread, JamSpreadsBesideALiveJamAfterATurnWithoutABreak) {
    Lay({}, 40, 1, {{4, 4, "40"}});
    ASSERT_EQ(Jams(), 1);
    // Left of the one live jam first.
    Mgr()->Make_ICE(0);
    EXPECT_EQ(Jams(), 2);
    EXPECT_TRUE(Jam_At(4, 3));
    EXPECT_EQ(host().Count("Set_Target_Count("), 0);
    // A turn that broke a jam spreads none, and ends its flag.
    Mgr()->Set_Match_ICE(true);
    Mgr()->Make_ICE(0);
    EXPECT_EQ(Jams(), 2);
    EXPECT_FALSE(Mgr()->Get_Match_ICE());
    // Each later turn, exactly one more beside a live one.
    for (int turn = 0; turn < 5; ++turn) {
        Mgr()->Make_ICE(0);
        EXPECT_EQ(Jams(), 3 + turn);
    }
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            if (!Jam_At(c, r)) continue;
            const bool beside = (c == 4 && r == 4) || Jam_At(c, r - 1) || Jam_At(c, r + 1) || (c < 8 && Jam_At(c + 1, r)) ||
                                (c > 0 && Jam_At(c - 1, r));
            EXPECT_TRUE(beside) << c << "," << r;
        }
    }
}

TEST_F(Board_Spread, AJamWithNoFreeNeighbourDoesNotSpreadAndAFullTableStillPlays) {
    Lay({}, 40, 1, {{0, 0, "40"}, {0, 1, "40"}, {1, 0, "40"}});
    // (0,0) is boxed in by jam and the board's edge; the others spread.
    for (int turn = 0; turn < 3; ++turn) Mgr()->Make_ICE(0);
    EXPECT_EQ(Jams(), 6);
    // Every cell jammed: spreading finds nothing, and the turn goes on.
    for (int turn = 0; turn < 200; ++turn) Mgr()->Make_ICE(0);
    EXPECT_EQ(Jams(), 81);
    Mgr()->Make_ICE(0);
    EXPECT_EQ(Jams(), 81);
}

TEST_F(Board_Spread, ATurnSpreadsJamUnlessItBrokeOne) {
    // (2,2) right makes a run of three on line 2; with a jam under it the turn spreads none,
    // without one the jam at (6,6) spreads to its left when the turn closes.
    for (bool under_run : {true, false}) {
        SCOPED_TRACE(under_run);
        Stage_Map map;
        Set_Header(&map, 5, 20, 40, 2);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Cascade_Lines());
        if (under_run) a->Bottom->Set(2, 1, 40);
        a->Bottom->Set(6, 6, 40);
        ASSERT_TRUE(Build(map, 2));
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        sim().Swap(2, 2, 0, 1);
        Settle();
        EXPECT_EQ(Jams(), under_run ? 1 : 2);
        EXPECT_EQ(Jam_At(6, 5), !under_run);
        EXPECT_TRUE(Jam_At(6, 6));
    }
}

// ---------------------------------------------------------------- sugar

TEST_F(Board_Spread, SugarCoversTheCellsMatchedWithACoveredOne) {
    Lay({}, 130, 81, {{4, 3, "130"}});
    ASSERT_TRUE(Sugar_At(4, 3));
    // A match of three through the covered cell covers the other two.
    for (int r = 2; r <= 4; ++r) Cell(4, r)->Set_Match(0);
    sim().Frame();
    EXPECT_TRUE(Sugar_At(4, 2));
    EXPECT_TRUE(Sugar_At(4, 4));
    // A match beside, but not through, a covered cell covers nothing.
    for (int r = 5; r <= 7; ++r) Cell(5, r)->Set_Match(0);
    sim().Frame();
    EXPECT_FALSE(Sugar_At(5, 5));
    EXPECT_FALSE(Sugar_At(5, 6));
    // Later in the same turn, a match next to a newly covered matched cell spreads on.
    Cell(3, 4)->Set_Match(0);
    sim().Frame();
    EXPECT_TRUE(Sugar_At(3, 4));
    EXPECT_EQ(host().Goal_Count(0), 4);
    // A new turn forgets what was matched: a covered cell that was not matched in it spreads
    // nothing.
    Mgr()->Slot_Reset();
    Cell(2, 4)->Set_Match(0);
    sim().Frame();
    EXPECT_FALSE(Sugar_At(2, 4));
    EXPECT_EQ(Mgr()->Get_Jam_Total(255), 4);
}

TEST_F(Board_Spread, RocketsCarrySugarOnlyAlongALineWithSugar) {
    // A vertical line clearer in a column with sugar: its rockets cover every cell they clear.
    Lay({{0, 4, "52"}, {6, 6, "52"}}, 130, 81, {{8, 4, "130"}});
    Piece(0, 4)->Set_Match(BLOCK_MATCH_STATE_DEL);
    Piece(6, 6)->Set_Match(BLOCK_MATCH_STATE_DEL);
    stage().Set_Delay_Match_Run(0.05f);
    stage().Set_State(STAGE_STATE_MATCH);
    Settle();
    for (int c = 0; c <= 8; ++c) {
        EXPECT_TRUE(Sugar_At(c, 4)) << c;
        EXPECT_FALSE(Sugar_At(c, 6)) << c;  // no sugar on that column: nothing carried
    }
}

// A square with a piece on sugar sends a sugar ladybug: the cell it hits is covered too. One
// off sugar sends a plain one, which covers nothing.
TEST_F(Board_Spread, ASquareOnSugarSendsALadybugThatCoversTheCellItHits) {
    for (bool on_sugar : {true, false}) {
        SCOPED_TRACE(on_sugar);
        Stage_Map map;
        Set_Header(&map, 5, 20, 130, 81);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Pattern_Lines(false), 0);
        a->Bottom->Set(on_sugar ? 2 : 6, 2, 130);
        ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        // Colour 6 is not on this five-colour board: the square is the only thing that matches.
        for (auto [c, r] : std::vector<std::pair<int, int>>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}) Piece(c, r)->Set_Kind(6);
        stage().Set_State(STAGE_STATE_PLAY);
        ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Box(") == 1; }, 1)) << sim().Trace_Text();
        const std::string call = host().Last("Set_Effect_Box(");
        int col = -1, row = -1;
        ASSERT_EQ(2, std::sscanf(call.c_str() + call.find(" to ") + 4, "%d,%d", &col, &row)) << call;
        EXPECT_NE(std::string::npos, call.find(on_sugar ? ", 130) to" : ", 0) to")) << call;
        EXPECT_FALSE(Sugar_At(col, row)) << "aimed at a cell without sugar";
        Settle();
        EXPECT_EQ(Sugar_At(col, row), on_sugar) << call;
    }
}

// A big cross's rockets are three lines wide: one carries sugar when sugar lies on any of its
// three lines, not only its own. The sugar lies under a cake the rocket only chips, so no cleared
// cell beside it spreads it.
TEST_F(Board_Spread, ABigCrossRocketCarriesSugarFromALineBesideItsOwn) {
    Lay({{4, 4, "52"}, {8, 5, "12"}}, 130, 81, {{8, 5, "130"}});
    CBlock* cross = Piece(4, 4);
    cross->Set_Bomb(BLOCK_BOMB_BIG_CROSS);
    cross->Set_Match(BLOCK_MATCH_STATE_DEL);
    stage().Set_Delay_Match_Run(0.05f);
    stage().Set_State(STAGE_STATE_MATCH);
    Settle();
    for (int c = 0; c <= 8; ++c) EXPECT_TRUE(Sugar_At(c, 4)) << c;
}

// An area bomb carries sugar when sugar lies in the two by two cells at and below-left of it,
// not elsewhere in its blast. The sugar here lies under a cake the blast only chips, so no
// cleared cell beside it spreads it: what the blast leaves is what it carried.
TEST_F(Board_Spread, AnAreaBombCarriesSugarOnlyFromTheCellsAtAndBelowLeftOfIt) {
    struct Case {
        int col, row;  // the cake on sugar
        bool carried;
    };
    for (const Case& k : {Case{3, 3, true}, Case{3, 4, true}, Case{5, 5, false}, Case{4, 5, false}}) {
        SCOPED_TRACE(std::to_string(k.col) + "," + std::to_string(k.row));
        Lay({{4, 4, "72"}, {k.col, k.row, "12"}}, 130, 81, {{k.col, k.row, "130"}});
        ASSERT_EQ(Piece(4, 4)->Get_Bomb(), BLOCK_BOMB_TIME);
        Piece(4, 4)->Set_Match(BLOCK_MATCH_STATE_DEL);
        stage().Set_Delay_Match_Run(0.05f);
        stage().Set_State(STAGE_STATE_MATCH);
        Settle();
        ASSERT_TRUE(Sugar_At(k.col, k.row));
        for (auto [c, r] : std::vector<std::pair<int, int>>{{5, 4}, {3, 5}}) {
            if (c == k.col && r == k.row) continue;
            EXPECT_EQ(Sugar_At(c, r), k.carried) << c << "," << r;
        }
    }
}

// ---------------------------------------------------------------- waffles

TEST_F(Board_Spread, WafflesSpreadOnePieceATurnUnlessOneWasHit) {
    Lay({{4, 4, "90"}}, 90, 1);
    // No waffle hit this turn: the first waffle in the scan spreads to its left.
    stage().Make_Rock();
    EXPECT_TRUE(Waffle_At(4, 3));
    EXPECT_EQ(Piece(4, 3)->Get_Life(), 1);
    EXPECT_EQ(Piece(4, 3)->Get_Fix(), 1);
    EXPECT_EQ(stage().Get_Count_Rock(), 2);
    // A turn that hit a waffle spreads none, and ends its flag.
    stage().Set_Rock_Match(1);
    stage().Make_Rock();
    EXPECT_EQ(stage().Get_Count_Rock(), 2);
    EXPECT_EQ(stage().Get_Rock_Match(), 0);
    // The scan resumes at the waffle that spread last: left is taken, so right.
    stage().Make_Rock();
    EXPECT_TRUE(Waffle_At(4, 5));
    stage().Make_Rock();
    EXPECT_TRUE(Waffle_At(5, 4));
    EXPECT_EQ(stage().Get_Count_Rock(), 4);
}

TEST_F(Board_Spread, AWaffleNeverSpreadsOntoASpecialOrACoveredPiece) {
    // Its four neighbours: two specials, a caged piece and one under glass.
    Lay({{4, 4, "90"}, {4, 3, "55"}, {4, 5, "65"}}, 90, 1, {}, {{5, 4, "120"}, {3, 4, "110"}});
    stage().Make_Rock();
    EXPECT_EQ(stage().Get_Count_Rock(), 1);
    EXPECT_EQ(Piece(4, 3)->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    // A plain piece beside it takes the next spread.
    Piece(4, 5)->Set_Bomb(BLOCK_BOMB_NONE);
    stage().Make_Rock();
    EXPECT_TRUE(Waffle_At(4, 5));
}

TEST_F(Board_Spread, AWaffleScanPastTheLastWaffleWrapsToTheStart) {
    // One waffle with one free neighbour; a scan from past it finds nothing, the next turn's
    // spread starts again from the bottom-left.
    Lay({{2, 2, "90"}, {2, 3, "10"}, {3, 2, "10"}, {1, 2, "10"}}, 90, 1);
    EXPECT_FALSE(stage().Find_Rock(5, 0));
    EXPECT_EQ(stage().Get_Rock_Col(), 9);
    stage().Make_Rock();
    EXPECT_TRUE(Waffle_At(2, 1));
    // Boxed in now, and the new waffle lies before it in the scan: the search from (2,2) runs
    // off the end and wraps round to find it.
    stage().Make_Rock();
    EXPECT_TRUE(Waffle_At(2, 0));
}

TEST_F(Board_Spread, OnAStageOfTwoLifeWafflesAOneLifeWaffleGainsALife) {
    Lay({{4, 2, "10"}, {4, 3, "90"}, {4, 4, "90"}}, 91, 1);
    // (4,3) comes first in the scan: its left is a cake, its right a waffle of one life.
    stage().Make_Rock();
    EXPECT_EQ(Piece(4, 4)->Get_Life(), 2);
    EXPECT_EQ(Piece(4, 4)->Get_SPR()->frameName(), "block_waffle_02.png");
    EXPECT_EQ(stage().Get_Count_Rock(), 2);
}

// ---------------------------------------------------------------- timer pieces

TEST_F(Board_Spread, ATimerPieceFailsTheStageAfterAPaidMoveNotAfterAnItem) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 10, 100000);
    // The cascade fixture's move at (2,2), and a blue timer far from it.
    Area_From_Text(
        Add_Area(&map, 0),
        Pattern_Lines(true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}, {6, 7, "150"}}));
    ASSERT_TRUE(Build(map, 2));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    CBlock* timer = Piece(6, 7);
    ASSERT_TRUE(Is_Timer_Kind(timer->Get_Kind()));
    timer->Set_Life(1);
    // The hammer's cascade is free: no countdown, no failure.
    sim().Use_Item(0, 7, 4);
    Settle();
    EXPECT_EQ(timer->Get_Life(), 1);
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    EXPECT_EQ(host().Get_Moves(), 20);
    // A paid move counts it down to 0 and the stage fails with moves left.
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_FAIL; }, 30)) << sim().Trace_Text();
    EXPECT_EQ(host().Get_Moves(), 19);
    EXPECT_EQ(timer->Get_Life(), 0);
}

}  // namespace
}  // namespace test
