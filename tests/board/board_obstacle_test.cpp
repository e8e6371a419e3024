// Pieces other than plain jellies in play: cages, move pickups, gingerbread men reaching their
// box, specials from the map taken into runs, and specials swapped together. Specials have no
// effect of their own yet; these flows must still end with the board waiting for a swap.
#include "Board_Test.h"

namespace test {
namespace {

class Board_Obstacle : public Board_Test {
protected:
    void Start(const std::vector<std::tuple<int, int, std::string>>& cells, int t0 = 10, int c0 = 100000, int t1 = 0, int c1 = 0,
               std::function<void(DATA_AREA_INFO*)> more = nullptr) {
        Stage_Map map;
        Set_Header(&map, 6, 20, t0, c0, t1, c1);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Pattern_Lines(true, cells));
        if (more) more(a);
        ASSERT_TRUE(Build(map, 13)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
    }
    void Expect_Back_To_Play() {
        Settle();
        EXPECT_TRUE(sim().Ready()) << sim().Trace_Text();
        EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
    }
};

TEST_F(Board_Obstacle, ACagedPieceMatchedLosesItsCageAndStays) {
    Start({{4, 2, "6"}, {4, 3, "6"}, {4, 4, "6"}}, 10, 100000, 0, 0, [](DATA_AREA_INFO* a) { a->Top->Set(4, 3, 120); });
    CBlock* caged = Piece(4, 3);
    ASSERT_EQ(caged->Get_Overlap_Kind(), 120);
    EXPECT_EQ(caged->Get_Fix(), 1);
    sim().Frame();
    EXPECT_EQ(caged->Get_Overlap_Kind(), 0);
    EXPECT_EQ(caged->Get_Fix(), 0);
    EXPECT_EQ(caged->Get_State(), BLOCK_STATE_NONE);
    EXPECT_EQ(host().Count("Set_Effect_Part(120,"), 1);
    Expect_Back_To_Play();
    EXPECT_EQ(caged->Get_Kind(), 6);
    EXPECT_TRUE(caged->Get_Slot() != nullptr);
}

TEST_F(Board_Obstacle, ACagedSpecialMatchedLosesItsCageAndDoesNotFire) {
    // A vertical line clearer of colour 6 in a cage, in a run of three.
    Start({{4, 2, "6"}, {4, 3, "55"}, {4, 4, "6"}}, 10, 100000, 0, 0, [](DATA_AREA_INFO* a) { a->Top->Set(4, 3, 120); });
    CBlock* caged = Piece(4, 3);
    ASSERT_EQ(caged->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    ASSERT_EQ(caged->Get_Overlap_Kind(), 120);
    sim().Frame();
    EXPECT_EQ(caged->Get_Overlap_Kind(), 0);
    EXPECT_EQ(caged->Get_State(), BLOCK_STATE_NONE);
    Expect_Back_To_Play();
    EXPECT_EQ(host().Count("Set_Effect_Arrow("), 0) << "no rocket: the cage took the match";
    EXPECT_EQ(caged->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    EXPECT_NE(caged->Get_Slot(), nullptr);
}

TEST_F(Board_Obstacle, AMovePickupBesideAMatchGivesItsMoves) {
    Start({{4, 2, "6"}, {4, 3, "6"}, {4, 4, "6"}, {4, 5, "146"}});
    Expect_Back_To_Play();
    EXPECT_EQ(host().Count("Set_Effect_Tresure(146,"), 1);
    // Three more; the turn this cascade closes counts as a move like any other.
    EXPECT_EQ(host().Get_Moves(), 22);
}

TEST_F(Board_Obstacle, AGingerbreadManIsCollectedOnItsBox) {
    Start({{3, 2, "6"}, {3, 3, "6"}, {3, 4, "6"}, {5, 4, "30"}}, 30, 1, 0, 0,
          [](DATA_AREA_INFO* a) { a->Add_Box(Data_Block_Info(4, 4)); });
    CBlock* ginger = Piece(5, 4);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Ginger(") > 0; }, 5)) << sim().Trace_Text();
    EXPECT_EQ(host().Goal_Count(0), 0);  // counted when the courier lands
    ASSERT_TRUE(sim().Run_Until([&] { return host().Goal_Count(0) == 1; }, 4)) << sim().Trace_Text();
    EXPECT_TRUE(host().Target_Complete());
    Settle();
    EXPECT_NE(ginger->Get_Slot(), stage().Get_Area()->Get_Slot(4, 4, false));
}

TEST_F(Board_Obstacle, ASpecialFromTheMapTakenIntoARunGoesOffAndLeaves) {
    Start({{4, 2, "6"}, {4, 3, "55"}, {4, 4, "6"}});
    CBlock* special = Piece(4, 3);
    ASSERT_EQ(special->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    sim().Frame();
    EXPECT_EQ(special->Get_State(), BLOCK_STATE_BOOM);
    Expect_Back_To_Play();
    EXPECT_NE(special->Get_Slot(), stage().Get_Area()->Get_Slot(4, 3, false));
    EXPECT_NE(Piece(4, 3), nullptr);  // refilled
}

TEST_F(Board_Obstacle, TwoLineSpecialsSwappedTogetherCountForTheirGoalsAndEndTheTurn) {
    // (4,4) keeps the pattern's colour 3 as a vertical line clearer, (4,5) its 4 as a horizontal one.
    Start({{4, 4, "52"}, {4, 5, "63"}}, 50, 1, 51, 1);
    Settle();
    CBlock* a = Piece(4, 5);
    CBlock* b = Piece(4, 4);
    sim().Swap(4, 4, 0, 1);
    EXPECT_EQ(a->Get_Bomb(), 0);
    EXPECT_EQ(b->Get_Bomb(), BLOCK_BOMB_SMALL_CROSS);
    EXPECT_EQ(host().Count("Set_Effect_Tresure("), 2);
    // Both fly to their goal icons and count there.
    ASSERT_TRUE(sim().Run_Until([&] { return host().Goal_Count(1) == 1; }, 1)) << sim().Trace_Text();
    EXPECT_EQ(host().Goal_Count(0), 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_SUCCESS || sim().Ended(); }, 10))
        << sim().Trace_Text();
    EXPECT_EQ(host().Get_Moves(), 19);
}

TEST_F(Board_Obstacle, AColourBombSwappedWithAPlainPieceGoesOff) {
    Start({{4, 4, "80"}});
    Settle();
    CBlock* bomb = Piece(4, 4);
    const int kind = Piece(4, 5)->Get_Kind();
    sim().Swap(4, 4, 0, 1);
    EXPECT_EQ(bomb->Get_Kind(), kind);  // the bomb takes the colour it was swapped with
    Expect_Back_To_Play();
    EXPECT_EQ(bomb->Get_State() == BLOCK_STATE_FREE || bomb->Get_Slot() != stage().Get_Area()->Get_Slot(4, 5, false), true);
    EXPECT_EQ(host().Get_Moves(), 19);
}

TEST_F(Board_Obstacle, AColourBombSwappedWithAGingerbreadManGoesBackThenOff) {
    Start({{4, 4, "80"}, {4, 5, "30"}});
    Settle();
    CBlock* ginger = Piece(4, 5);
    sim().Swap(4, 4, 0, 1);
    EXPECT_EQ(Piece(4, 5)->Get_CHK_Color_Bomb(), 1);
    Expect_Back_To_Play();
    std::vector<int> states = sim().States();
    EXPECT_NE(std::find(states.begin(), states.end(), STAGE_STATE_CHANGE_BACK), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), STAGE_STATE_MATCH), states.end());
    EXPECT_EQ(ginger->Get_Kind(), BLOCK_KIND_ARTIFACT);
    EXPECT_NE(ginger->Get_Slot(), nullptr);
}

}  // namespace
}  // namespace test
