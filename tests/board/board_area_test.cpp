// Areas and the camera: the intro tour from the last area back to the first, the sweep and pan
// on to the next area once an area's goal is met, and which goals keep the board where it is.
#include "Board_Test.h"
#include "CResource.h"
#include "engine/sprite.h"

namespace test {
namespace {

class Board_Area : public Board_Test {
protected:
    void Build_Areas(const std::vector<int>& slots, int goal = 20, int count = 1) {
        Stage_Map map;
        Set_Header(&map, 5, 30, goal, count);
        for (int slot : slots) {
            DATA_AREA_INFO* a = Add_Area(&map, slot);
            Area_From_Text(a, Pattern_Lines(true));
            a->Bottom->Set(0, 0, 20);
        }
        map.Header.Target[0].Count = goal == 20 ? static_cast<int>(slots.size()) : count;
        ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
    }
    eng::Vec2 Camera() { return eng::Vec2(stage().Get_Camera_X(), stage().Get_Camera_Y()); }
};

TEST_F(Board_Area, ThreeAreaTourPansLeftToTheFirstAreaAfterAOneSecondWait) {
    Build_Areas({0, 1, 2});
    ASSERT_TRUE(stage().Prev_Area());
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_AREA_MOVE);
    EXPECT_EQ(stage().Get_Area_Move_List(0), 2);
    EXPECT_EQ(stage().Get_Area_Move_List(2), 0);
    EXPECT_EQ(stage().Get_Area_Move_List(3), -1);
    sim().Frames(59);
    EXPECT_EQ(Camera(), eng::Vec2(-936, 0));
    // 468 units at 500 per second per leg.
    ASSERT_TRUE(sim().Run_Until([&] { return Camera().x >= -468; }, 3));
    EXPECT_NEAR(sim().Seconds(), 1.0 + 0.936, 2.0 / 60);
    EXPECT_EQ(stage().Get_Area_Move_Index(), 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_READY; }, 3));
    EXPECT_NEAR(sim().Seconds(), 1.0 + 2 * 0.936, 3.0 / 60);
    EXPECT_EQ(Camera(), eng::Vec2(0, 0));
    EXPECT_EQ(stage().Get_Area_Index(), 0);
    EXPECT_EQ(sim().States(), (std::vector<int>{STAGE_STATE_NONE, STAGE_STATE_AREA_MOVE, STAGE_STATE_READY}));
    EXPECT_FALSE(stage().Get_Area(1)->Get_Slot(0, 0, false)->Get_SLATE()->Get_Visible());
    EXPECT_TRUE(stage().Get_Area(0)->Get_Slot(0, 0, false)->Get_SLATE()->Get_Visible());
}

TEST_F(Board_Area, AreasAboveEachOtherPanVertically) {
    Build_Areas({0, 3});
    EXPECT_EQ(Camera(), eng::Vec2(0, -468));
    ASSERT_TRUE(stage().Prev_Area());
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_READY; }, 4));
    EXPECT_NEAR(sim().Seconds(), 1.936, 2.0 / 60);
    EXPECT_EQ(Camera(), eng::Vec2(0, 0));
}

TEST_F(Board_Area, SixAreaTourEndsOnTheFirstArea) {
    Build_Areas({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(stage().Get_Area_Index(), 5);
    EXPECT_EQ(Camera(), eng::Vec2(-936, -468));
    ASSERT_TRUE(stage().Prev_Area());
    std::vector<int> areas;
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            if (areas.empty() || areas.back() != stage().Get_Area_Move_Index()) areas.push_back(stage().Get_Area_Move_Index());
            return stage().Get_State() == STAGE_STATE_READY;
        },
        20));
    EXPECT_EQ(areas, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(stage().Get_Area_Index(), 0);
    EXPECT_EQ(Camera(), eng::Vec2(0, 0));
    // Touches now land on area 0's cells.
    stage().Set_State(STAGE_STATE_PLAY);
    EXPECT_EQ(stage().Touch_Down(eng::Vec2(6 + 26, 175 + 26)), stage().Get_Area(0)->Get_Slot(0, 0, false));
}

TEST_F(Board_Area, OneAreaNeverTours) {
    Build_Areas({0});
    EXPECT_FALSE(stage().Prev_Area());
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_READY);
}

TEST_F(Board_Area, AClearedAreaBreaksItsCoversThenPansOnWithoutWaiting) {
    Stage_Map map;
    Set_Header(&map, 5, 30, 20, 2);
    for (int slot = 0; slot < 2; ++slot) {
        DATA_AREA_INFO* a = Add_Area(&map, slot);
        Area_From_Text(a, Pattern_Lines(true, {{2, 2, "12"}}));
        a->Bottom->Set(0, 0, 20);
        a->Top->Set(6, 6, 120);
        a->Top->Set(5, 5, 111);
    }
    ASSERT_TRUE(Build(map));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    // The area's last cracker goes: the sweep starts.
    stage().Get_Area(0)->Get_Slot(0, 0, false)->Set_Match(0);
    host().Clear_Calls();
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_AREA_CLEAR; }, 1));
    const uint64_t start = sim().Frame_Count();
    std::vector<std::string> order;
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            for (const std::string& c : host().Calls()) {
                if (c.rfind("Set_Effect_Part(", 0) == 0)
                    order.push_back(c.substr(16, 3) + "@" + std::to_string(sim().Frame_Count() - start));
            }
            host().Clear_Calls();
            return stage().Get_State() == STAGE_STATE_AREA_MOVE;
        },
        3));
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0].substr(0, 3), "120");  // the top line first: the cage
    EXPECT_EQ(order[1].substr(0, 3), "110");  // then the glass
    EXPECT_EQ(Piece(5, 5)->Get_Overlap_Kind(), 0);
    EXPECT_EQ(Piece(6, 6)->Get_Overlap_Kind(), 0);
    // No wait before this pan; it ends in play on area 1.
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_PLAY; }, 3));
    EXPECT_EQ(stage().Get_Area_Index(), 1);
    EXPECT_EQ(Camera(), eng::Vec2(-468, 0));
    EXPECT_EQ(stage().Get_Area_Move_Wait(), 0.0f);
    // On the last area a met goal starts no sweep.
    stage().Get_Area(1)->Get_Slot(0, 0, false)->Set_Match(0);
    sim().Frames(30);
    EXPECT_NE(stage().Get_State(), STAGE_STATE_AREA_CLEAR);
    EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
}

TEST_F(Board_Area, TheAreaClearBreaksOneThingEveryTenthOfASecond) {
    // Two cakes of three lives and two glass boxes on area 0; its last cracker goes.
    Stage_Map map;
    Set_Header(&map, 5, 30, 20, 2);
    for (int slot = 0; slot < 2; ++slot) {
        DATA_AREA_INFO* a = Add_Area(&map, slot);
        Area_From_Text(a, Pattern_Lines(true, {{3, 2, "12"}, {2, 6, "12"}}));
        a->Bottom->Set(0, 0, 20);
        a->Top->Set(6, 6, 111);
        a->Top->Set(5, 1, 110);
    }
    ASSERT_TRUE(Build(map));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    CBlock* things[4] = {Piece(6, 6), Piece(5, 1), Piece(3, 2), Piece(2, 6)};  // the sweep's order
    stage().Get_Area(0)->Get_Slot(0, 0, false)->Set_Match(0);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_AREA_CLEAR; }, 1));
    uint64_t broke[4] = {0, 0, 0, 0};
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            for (int i = 0; i < 4; ++i) {
                const bool done = i < 2 ? things[i]->Get_Overlap_Kind() == 0 : things[i]->Get_Life() == 1;
                if (done && broke[i] == 0) broke[i] = sim().Frame_Count();
            }
            return stage().Get_State() == STAGE_STATE_AREA_MOVE;
        },
        3));
    for (int i = 1; i < 4; ++i) { EXPECT_NEAR(static_cast<double>(broke[i] - broke[i - 1]), 6.5, 0.5) << i; }
}

TEST_F(Board_Area, WhichGoalsKeepTheBoardOnItsArea) {
    Build_Areas({0, 1, 2, 3, 4}, 140, 5);
    stage().Set_Area_Index(0);
    EXPECT_TRUE(stage().CHK_Area_Move(140));  // no ladybug launched yet
    EXPECT_TRUE(stage().CHK_Area_Move(130));  // sugar never moves on
    EXPECT_FALSE(stage().CHK_Area_Move(10));
    EXPECT_FALSE(stage().CHK_Area_Move(30));  // no gingerbread man
    EXPECT_FALSE(stage().CHK_Area_Move(91));  // no waffle
    // A waffle left keeps the board on its area for every waffle goal.
    Piece(4, 4)->Set_Kind(BLOCK_KIND_ROCK);
    for (uint8_t g = 90; g <= 94; ++g) EXPECT_TRUE(stage().CHK_Area_Move(g)) << static_cast<int>(g);
    // Ladybug goals exist for the first three areas; later ones move on.
    stage().Set_Area_Index(3);
    EXPECT_FALSE(stage().CHK_Area_Move(140));
    stage().Set_Area_Index(4);
    EXPECT_TRUE(stage().CHK_Area_Move(140));  // the last area
}

}  // namespace
}  // namespace test
