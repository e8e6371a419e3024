// Matching on small fixtures: runs of three, four and five in lines and columns, L and T
// corners, 2 x 2 squares, runs that wait for a falling piece, an absorbed special, and the
// combo counters. Each fixture is the no-move pattern with one shape of colour 6 laid into it.
#include "Board_Globals.h"
#include "Board_Test.h"

namespace test {
namespace {

using Cells = std::vector<std::tuple<int, int, std::string>>;

class Board_Match : public Board_Test {
protected:
    void Lay(const Cells& shape, const Cells& top = {}) {
        Stage_Map map;
        Set_Header(&map, 6, 20, 10, 100000);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Pattern_Lines(true, shape));
        for (const auto& [c, r, code] : top) a->Top->Set(c, r, static_cast<uint8_t>(std::stoi(code)));
        ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
    }
    // Cells of colour 6 (and other codes) from a list of (col, row).
    static Cells Six(std::initializer_list<std::pair<int, int>> cells) {
        Cells out;
        for (auto [c, r] : cells) out.emplace_back(c, r, "6");
        return out;
    }
    void Only_Base(int col, int row) {
        stage().Bomb_Base_Reset();
        Piece(col, row)->Set_Bomb_Make_Base(1);
    }
    int State(int c, int r) { return Piece(c, r)->Get_State(); }
    int Dir(int c, int r) { return Piece(c, r)->Get_Bomb_Make_Direction(); }
    float X(int c, int r) { return stage().Get_Area()->Get_Slot(c, r, false)->Get_Pos_X(); }
    float Y(int c, int r) { return stage().Get_Area()->Get_Slot(c, r, false)->Get_Pos_Y(); }
};

TEST_F(Board_Match, TheBoardWithoutAShapeHasNoRun) {
    Lay({});
    EXPECT_FALSE(stage().Match());
    EXPECT_FALSE(Board_List_Swaps(stage()).size() > 0);
}

TEST_F(Board_Match, RowOfThreeIsRemovedInPlace) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}}));
    EXPECT_TRUE(stage().Match());
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(State(4, r), BLOCK_STATE_DEL);
        EXPECT_EQ(Dir(4, r), BOMB_MAKE_STAY);
        EXPECT_EQ(Piece(4, r)->Get_Bomb_Make_Count(), 3);
        EXPECT_EQ(Piece(4, r)->Get_Match(), BLOCK_MATCH_STATE_NONE);  // marks become states
    }
    EXPECT_EQ(State(4, 1), BLOCK_STATE_NONE);
    EXPECT_EQ(g_Score_Combo, 5);
    EXPECT_EQ(g_SOUND_BLOCK_COMBO, 1);
}

TEST_F(Board_Match, RowOfFourPutsTheLineClearerOnTheSwappedPiece) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}, {4, 5}}));
    Only_Base(4, 4);
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(State(4, 4), BLOCK_STATE_MAKE_BOMB);
    EXPECT_EQ(Piece(4, 4)->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    EXPECT_EQ(Piece(4, 4)->Get_Bomb_Make_Create(), 1);
    EXPECT_EQ(Dir(4, 2), BOMB_MAKE_RIGHT);
    EXPECT_EQ(Dir(4, 3), BOMB_MAKE_RIGHT);
    EXPECT_EQ(Dir(4, 5), BOMB_MAKE_LEFT);
    EXPECT_EQ(Piece(4, 2)->Get_Bomb_Make_Target(), X(4, 4));
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(Piece(4, r)->Get_Bomb_Make_Count(), 4);
    EXPECT_EQ(State(4, 5), BLOCK_STATE_DEL);
}

TEST_F(Board_Match, RunsMadeByFallingPiecesTakeTheNewestElseTheFirst) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}, {4, 5}}));
    stage().Bomb_Base_Reset();
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(4, 2)->Get_Bomb(), BLOCK_BOMB_LINE_COL);  // no base mark: the leftmost
    Lay(Six({{4, 2}, {4, 3}, {4, 4}, {4, 5}}));
    Only_Base(4, 5);  // a piece fresh from the pool carries the mark
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(4, 5)->Get_Bomb(), BLOCK_BOMB_LINE_COL);
}

TEST_F(Board_Match, ColumnOfFourMakesTheHorizontalLineClearer) {
    Lay(Six({{5, 3}, {4, 3}, {3, 3}, {2, 3}}));
    stage().Bomb_Base_Reset();
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(5, 3)->Get_Bomb(), BLOCK_BOMB_LINE_ROW);  // the topmost
    EXPECT_EQ(State(5, 3), BLOCK_STATE_MAKE_BOMB);
    for (int c = 2; c <= 4; ++c) {
        EXPECT_EQ(Dir(c, 3), BOMB_MAKE_UP);
        EXPECT_EQ(Piece(c, 3)->Get_Bomb_Make_Target(), Y(5, 3));
    }
}

TEST_F(Board_Match, RowOfFiveMakesAColourBombAndTakesThePiecesStraightBelow) {
    Cells shape = Six({{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {1, 4}});
    Lay(shape);
    Only_Base(2, 4);
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(2, 4)->Get_Bomb(), BLOCK_BOMB_KIND);
    EXPECT_EQ(State(1, 4), BLOCK_STATE_DEL);  // resting, of the kind, straight below the base
    EXPECT_EQ(State(0, 4), BLOCK_STATE_NONE);
    for (int r : {2, 3, 5, 6}) EXPECT_EQ(Piece(2, r)->Get_Bomb_Make_Count(), 5);
    // Two below, the lower on col 0: both go.
    Lay(Six({{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {1, 4}, {0, 4}}));
    Only_Base(2, 4);
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(State(1, 4), BLOCK_STATE_DEL);
    EXPECT_EQ(State(0, 4), BLOCK_STATE_DEL);
}

TEST_F(Board_Match, RowOfFiveAlsoTakesItsKindStraightAboveTheBaseUpToTheFirstOther) {
    // Above the base (2, 4): two of the kind, then one of another colour, then one of the kind.
    Lay(Six({{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {4, 4}, {6, 4}}));
    Only_Base(2, 4);
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(2, 4)->Get_Bomb(), BLOCK_BOMB_KIND);
    EXPECT_EQ(State(3, 4), BLOCK_STATE_DEL);
    EXPECT_EQ(State(4, 4), BLOCK_STATE_DEL);
    EXPECT_EQ(State(5, 4), BLOCK_STATE_NONE) << "another colour ends the walk";
    EXPECT_EQ(State(6, 4), BLOCK_STATE_NONE);
    // Beside the base's column nothing is taken.
    EXPECT_EQ(State(3, 3), BLOCK_STATE_NONE);
    EXPECT_EQ(State(3, 5), BLOCK_STATE_NONE);
}

TEST_F(Board_Match, LOfThreeAndThreeMakesOneAreaBombAtTheCorner) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}, {5, 2}, {6, 2}}));
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(4, 2)->Get_Bomb(), BLOCK_BOMB_TIME);
    EXPECT_EQ(State(4, 2), BLOCK_STATE_MAKE_BOMB);
    EXPECT_EQ(Dir(4, 3), BOMB_MAKE_LEFT);
    EXPECT_EQ(Dir(4, 4), BOMB_MAKE_LEFT);
    EXPECT_EQ(Dir(5, 2), BOMB_MAKE_DOWN);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{4, 3}, {4, 4}, {5, 2}, {6, 2}}) {
        EXPECT_EQ(State(c, r), BLOCK_STATE_DEL) << c << "," << r;
        EXPECT_EQ(Piece(c, r)->Get_Bomb(), 0);
    }
}

TEST_F(Board_Match, TWithAStemOfFourMakesTheAreaBombAtItsBase) {
    Lay(Six({{4, 1}, {4, 2}, {4, 3}, {5, 2}, {6, 2}, {7, 2}}));
    Only_Base(4, 2);
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(4, 2)->Get_Bomb(), BLOCK_BOMB_TIME);
    EXPECT_EQ(State(4, 2), BLOCK_STATE_MAKE_BOMB);
    for (int c = 5; c <= 7; ++c) EXPECT_EQ(Dir(c, 2), BOMB_MAKE_DOWN);
}

TEST_F(Board_Match, APieceUnderGlassTakesNoPartInARunAndACagedOneDoes) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}}), {{4, 3, "110"}});
    EXPECT_FALSE(stage().Match()) << "the glass box breaks the run";
    EXPECT_EQ(State(4, 2), BLOCK_STATE_NONE);
    Lay(Six({{4, 2}, {4, 3}, {4, 4}}), {{4, 3, "120"}});
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(State(4, 2), BLOCK_STATE_DEL);
}

TEST_F(Board_Match, SquareIsFoundAlsoBesideAnotherPieceOfItsColour) {
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        Cells shape = Six({{5, 2}, {5, 3}, {4, 2}, {4, 3}});
        if (extra) shape.emplace_back(5, 1, "6");  // a run of three on the square's top line
        Lay(shape);
        EXPECT_TRUE(stage().Match());
        int launchers = 0;
        for (auto [c, r] : std::vector<std::pair<int, int>>{{5, 2}, {5, 3}, {4, 2}, {4, 3}}) {
            EXPECT_EQ(State(c, r), BLOCK_STATE_DEL);
            EXPECT_EQ(Dir(c, r), BOMB_MAKE_SQUARE);
            EXPECT_EQ(Piece(c, r)->Get_Bomb_Make_Count(), 2);
            launchers += Piece(c, r)->Get_Auto_Move();
        }
        EXPECT_EQ(launchers, 1);
        // The pieces gather between the four cells.
        EXPECT_EQ(Piece(4, 2)->Get_Center_X(), (X(4, 2) + X(4, 3)) / 2);
        EXPECT_EQ(Piece(4, 2)->Get_Center_Y(), (Y(4, 2) + Y(5, 2)) / 2);
        if (extra) { EXPECT_EQ(State(5, 1), BLOCK_STATE_DEL); }
    }
}

// Caged pieces belong to a square as to a run (they lose their cages there and stay), on
// either of its lines; a piece under glass makes none.
TEST_F(Board_Match, CagedPiecesMakeASquareAndAPieceUnderGlassDoesNot) {
    for (const char* cover : {"120", "111"}) {
        SCOPED_TRACE(cover);
        Lay(Six({{5, 2}, {5, 3}, {4, 2}, {4, 3}}), {{4, 3, cover}, {5, 2, "120"}});
        const bool caged = std::string(cover) == "120";
        EXPECT_EQ(stage().Match(), caged);
        for (auto [c, r] : std::vector<std::pair<int, int>>{{5, 3}, {4, 2}}) {
            EXPECT_EQ(Dir(c, r), caged ? BOMB_MAKE_SQUARE : BOMB_MAKE_STAY) << c << "," << r;
        }
        for (auto [c, r] : std::vector<std::pair<int, int>>{{4, 3}, {5, 2}}) {
            EXPECT_EQ(Piece(c, r)->Get_Bomb_Make_Count(), caged ? 2 : 0) << c << "," << r;
        }
    }
}

TEST_F(Board_Match, APairTakesThePairAboveItBeforeThePairBelow) {
    // Three lines of a pair of colour 6. The top pair is no pair of its own: a piece of its
    // colour still on its way just before it holds it back. So the middle pair can go up or
    // down, and goes up.
    Lay(Six({{5, 1}, {5, 2}, {5, 3}, {4, 2}, {4, 3}, {3, 2}, {3, 3}}));
    Piece(5, 1)->Set_State(BLOCK_STATE_MOVE);
    EXPECT_TRUE(stage().Match());
    for (auto [c, r] : std::vector<std::pair<int, int>>{{5, 2}, {5, 3}, {4, 2}, {4, 3}}) {
        EXPECT_EQ(Dir(c, r), BOMB_MAKE_SQUARE) << c << "," << r;
    }
    EXPECT_EQ(Dir(3, 2), BOMB_MAKE_STAY);
    EXPECT_EQ(Dir(3, 3), BOMB_MAKE_STAY);
    // They gather half a cell up and left of the piece diagonal to the pair's first one.
    EXPECT_EQ(Piece(4, 2)->Get_Center_X(), X(5, 3) - 26);
    EXPECT_EQ(Piece(4, 2)->Get_Center_Y(), Y(5, 3) + 26);
}

TEST_F(Board_Match, ARunWaitsForAPieceOfItsKindStillOnItsWay) {
    Lay(Six({{4, 1}, {4, 2}, {4, 3}, {4, 4}}));
    Piece(4, 1)->Set_State(BLOCK_STATE_MOVE);
    EXPECT_FALSE(stage().Match());
    EXPECT_EQ(State(4, 2), BLOCK_STATE_NONE);
    Piece(4, 1)->Set_State(BLOCK_STATE_NONE);
    stage().Bomb_Base_Reset();
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(Piece(4, 1)->Get_Bomb(), BLOCK_BOMB_LINE_COL);  // seen as four once it landed
    // Two cells past the end guards the same way.
    Lay(Six({{4, 2}, {4, 3}, {4, 4}, {4, 6}}));
    Piece(4, 6)->Set_State(BLOCK_STATE_MOVE);
    EXPECT_FALSE(stage().Match());
}

TEST_F(Board_Match, ASpecialTakenIntoANewRunGoesOffAtOnce) {
    Cells shape = Six({{4, 3}, {4, 4}, {4, 5}});
    shape.emplace_back(4, 2, "55");  // a yellow vertical line clearer
    Lay(shape);
    host().Clear_Calls();
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(host().Count("Set_Effect_Arrow("), 1);
    EXPECT_EQ(Piece(4, 2)->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    EXPECT_EQ(State(4, 2), BLOCK_STATE_MAKE_BOMB);
}

TEST_F(Board_Match, TimerPiecesMatchAsTheirColour) {
    Lay({{4, 2, "6"}, {4, 3, "200"}, {4, 4, "6"}});  // 200..209 is yellow
    EXPECT_TRUE(stage().Match());
    EXPECT_EQ(State(4, 3), BLOCK_STATE_DEL);
}

TEST_F(Board_Match, CombosCountEveryRemovingPass) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}}));
    for (int pass = 1; pass <= 3; ++pass) {
        // A new run of resting pieces on a line of its own (a run beside pieces still being
        // removed would wait for them).
        if (pass == 2) {
            for (int r = 0; r < 3; ++r) Piece(7, r)->Set_Kind(6);
        }
        if (pass == 3) {
            for (int r = 6; r < 9; ++r) Piece(1, r)->Set_Kind(6);
        }
        const int score = host().Get_Score();
        EXPECT_TRUE(stage().Match());
        EXPECT_EQ(g_Score_Combo, 5 * pass);
        EXPECT_EQ(g_SOUND_BLOCK_COMBO, pass);
        // Each removed piece scores 10 and the combo of the passes before it.
        EXPECT_EQ(host().Get_Score() - score, 3 * (10 + 5 * (pass - 1))) << pass;
    }
    EXPECT_FALSE(stage().Match());
    EXPECT_EQ(g_SOUND_BLOCK_COMBO, 3);
}

TEST_F(Board_Match, ThePassesToStatesAndTheSettleTest) {
    Lay(Six({{4, 2}, {4, 3}, {4, 4}}));
    stage().Set_State(STAGE_STATE_PLAY);
    sim().Frame();
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_MATCH);
    EXPECT_FALSE(stage().CHK_Match_Ready());
    Settle();
    EXPECT_TRUE(stage().CHK_Match_Ready());
    EXPECT_TRUE(stage().CHK_Change_Ready());
}

}  // namespace
}  // namespace test
