// Cells, underlays and pieces on their own: the next cell downstream, whether a cell will be
// fed, hits on crackers, jam and sugar, the pieces' looks by lives, and the hit record.
#include "Board_Globals.h"
#include "Board_Test.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace test {
namespace {

class Board_Cell : public Board_Test {
protected:
    Slot* Cell(int area, int col, int row) {
        return stage().Get_Area(area)->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true);
    }
    bool Build_Underlay(int goal, int count, uint8_t code, int col, int row) {
        Stage_Map map;
        Set_Header(&map, 5, 20, goal, count);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_Full(a, MAP_DIRECTION_DOWN);
        a->Bottom->Set(col, row, code);
        return Build(map);
    }
};

TEST_F(Board_Cell, NextCellFollowsGravityThenTheLink) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 20, 1);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    DATA_AREA_INFO* b = Add_Area(&map, 2);
    Area_Full(a, MAP_DIRECTION_DOWN);
    Area_From_Text(b,
                   {"0 0 0 . 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0",
                    "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0* 0* 0* 0* 0* 0* 0* 0* 0*"},
                   MAP_DIRECTION_UP);
    a->Add_Connect(Data_Connect_Info(0, 0, 1), Data_Connect_Info(1, 8, 1));  // to a used cell
    a->Add_Connect(Data_Connect_Info(0, 0, 3), Data_Connect_Info(1, 8, 3));  // to a cell not used
    a->Add_Connect(Data_Connect_Info(0, 4, 4), Data_Connect_Info(1, 8, 4));  // gravity stays inside
    ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
    EXPECT_EQ(Cell(0, 4, 4)->Get_Next(), Cell(0, 3, 4));
    EXPECT_EQ(Cell(0, 0, 0)->Get_Next(), nullptr);
    EXPECT_EQ(Cell(0, 0, 1)->Get_Next(), Cell(1, 8, 1));
    EXPECT_EQ(Cell(0, 0, 3)->Get_Next(), nullptr);
    // A link into an area the stage does not have leads nowhere.
    Cell(0, 0, 5)->Set_Connected_Area(4);
    Cell(0, 0, 5)->Set_Connected_Col(8);
    Cell(0, 0, 5)->Set_Connected_Row(5);
    EXPECT_EQ(Cell(0, 0, 5)->Get_Next(), nullptr);
    // Off the grid by one arrives as 255.
    EXPECT_EQ(stage().Get_Area(0)->Get_Slot(255, 0, true), nullptr);
    EXPECT_FALSE(stage().Get_Area(0)->CHK_Slot_Use(0, 9));
    EXPECT_EQ(stage().Get_Area(1)->CHK_Slot_OutLine(8, 3), Cell(1, 8, 3));  // unused but framed
}

TEST_F(Board_Cell, DropFollowsTheBackLinksToTheFirstPiece) {
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    map.Area[0].Base.Set(6, 4, 12);  // a cake
    ASSERT_TRUE(Build(map));
    Slot* x = Cell(0, 2, 4);
    Slot* mid = Cell(0, 3, 4);
    auto link = [](Slot* s, Slot* up) {
        s->Set_Back_Slot_Area(0);
        s->Set_Back_Slot_Col(up->Get_Col());
        s->Set_Back_Slot_Row(up->Get_Row());
    };
    x->Get_Block()->Set_State(BLOCK_STATE_FREE);
    EXPECT_EQ(x->Get_Block(), nullptr);
    EXPECT_FALSE(x->CHK_Drop());  // no chain
    mid->Get_Block()->Set_State(BLOCK_STATE_FREE);
    link(x, mid);
    link(mid, Cell(0, 4, 4));
    EXPECT_TRUE(x->CHK_Drop());  // a movable piece two cells up
    Cell(0, 4, 4)->Get_Block()->Set_State(BLOCK_STATE_FREE);
    Cell(0, 5, 4)->Get_Block()->Set_State(BLOCK_STATE_FREE);
    link(Cell(0, 4, 4), Cell(0, 5, 4));
    link(Cell(0, 5, 4), Cell(0, 6, 4));
    EXPECT_FALSE(x->CHK_Drop());  // the first piece up the chain is the cake
    EXPECT_TRUE(Cell(0, 6, 4)->CHK_Drop());
}

TEST_F(Board_Cell, CollisionFindsCellsUsedOrNotAndMasksAreMadeOnce) {
    ASSERT_TRUE(
        Build_Area({". . . . . . . . .", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0",
                    "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0"}));
    Area* area = stage().Get_Area();
    Slot* top = Cell(0, 8, 2);
    EXPECT_EQ(area->Collision_Slot(eng::Vec2(top->Get_Pos_X() + 10, top->Get_Pos_Y() - 10)), top);
    // A point on the edge between two cells belongs to the first in index order.
    Slot* a = Cell(0, 3, 3);
    EXPECT_EQ(area->Collision_Slot(eng::Vec2(a->Get_Pos_X() + 26, a->Get_Pos_Y())), a);
    a->Set_Mask(240);
    eng::Sprite* first = a->Get_Mask();
    a->Set_Mask(250);
    EXPECT_EQ(a->Get_Mask(), first);
    EXPECT_EQ(first->frameName(), "link_01.png");
}

TEST_F(Board_Cell, CrackerLosesALifePerHitUntilBroken) {
    ASSERT_TRUE(Build_Underlay(20, 1, 22, 4, 4));
    Slot* s = Cell(0, 4, 4);
    SLATE* c = s->Get_SLATE();
    ASSERT_NE(c, nullptr);
    const char* after[] = {"block_cracker_02.png", "block_cracker_01.png"};
    for (int hit = 0; hit < 3; ++hit) {
        g_SOUND_CRACKER_BREAK = 0;
        host().Clear_Calls();
        s->Set_Match(0);
        EXPECT_EQ(g_SOUND_CRACKER_BREAK, 1);
        EXPECT_EQ(host().Count("Set_Effect_Part(20, " + std::to_string(int(s->Get_Pos_X())) + ", " +
                               std::to_string(int(s->Get_Pos_Y())) + ", " + std::to_string(3 - hit) + ")"),
                  1);
        if (hit < 2) {
            EXPECT_EQ(c->Get_SPR()->frameName(), after[hit]);
            EXPECT_TRUE(c->Get_Visible());
        }
    }
    EXPECT_FALSE(c->Get_Visible());
    EXPECT_EQ(c->Get_Life(), 0);
    EXPECT_EQ(host().Count("Set_Target_Count(1, 1)"), 1);
    EXPECT_EQ(host().Goal_Count(0), 1);
    host().Clear_Calls();
    g_SOUND_CRACKER_BREAK = 0;
    s->Set_Match(0);
    EXPECT_TRUE(host().Calls().empty());
    EXPECT_EQ(g_SOUND_CRACKER_BREAK, 0);
    EXPECT_EQ(s->Get_SLATE(), c);  // a broken cracker stays with its cell
}

TEST_F(Board_Cell, JamIsHitOnceAndLeavesTheCell) {
    ASSERT_TRUE(Build_Underlay(40, 1, 40, 4, 4));
    Slot* s = Cell(0, 4, 4);
    ICE* jam = s->Get_ICE();
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(stage().Get_Slot_Mgr()->Get_Count_ICE(255), 1);
    s->Set_Match(0);
    EXPECT_EQ(jam->Get_Life(), 0);
    EXPECT_EQ(s->Get_ICE(), nullptr);
    EXPECT_TRUE(stage().Get_Slot_Mgr()->Get_Match_ICE());
    EXPECT_EQ(g_SOUND_GLASS_CAP_BREAK, 1);
    EXPECT_EQ(stage().Get_Slot_Mgr()->Get_Count_ICE(255), 0);
    sim().Frames(10);
    EXPECT_TRUE(jam->Get_Visible());  // broken jam shrinks to nothing but stays shown
    EXPECT_EQ(jam->Get_Scale(), 0.0f);
}

TEST_F(Board_Cell, SugarCoversAtOnceOnlyWithTheSugarMark) {
    ASSERT_TRUE(Build_Underlay(130, 10, 0, 0, 0));
    Slot* s = Cell(0, 4, 4);
    JAM* sugar = s->Get_JAM();
    ASSERT_NE(sugar, nullptr);
    EXPECT_EQ(sugar->Get_CHK(), 0);
    s->Set_Match(0);
    EXPECT_EQ(sugar->Get_CHK(), 0);
    EXPECT_EQ(sugar->Get_Match(), 1);
    s->Set_Match(130);
    EXPECT_EQ(sugar->Get_CHK(), 1);
    EXPECT_EQ(host().Count("Set_Target_Count(1, 0)"), 1);
    EXPECT_EQ(host().Goal_Count(0), 1);
    EXPECT_EQ(g_SOUND_JAM_BREAK, 1);
    EXPECT_EQ(stage().Get_Slot_Mgr()->Get_Jam_Total(255), 1);
    EXPECT_TRUE(stage().Get_Slot_Mgr()->CHK_Jam(4, 4));
    EXPECT_TRUE(stage().Get_Slot_Mgr()->CHK_Jam_Col(4));
    EXPECT_TRUE(stage().Get_Slot_Mgr()->CHK_Jam_Rect(3, 3, 2, 2));
    EXPECT_FALSE(stage().Get_Slot_Mgr()->CHK_Jam_Rect(5, 5, 2, 2));
    EXPECT_FALSE(stage().Get_Slot_Mgr()->CHK_Jam(9, 4));
    stage().Get_Slot_Mgr()->Slot_Reset();
    EXPECT_EQ(sugar->Get_Match(), 0);
}

TEST_F(Board_Cell, UnderlaysShowOnlyForTheAreasOnScreen) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 20, 2);
    for (int a = 0; a < 2; ++a) {
        DATA_AREA_INFO* info = Add_Area(&map, a);
        Area_Full(info, MAP_DIRECTION_DOWN);
        info->Bottom->Set(3, 3, 21);
    }
    ASSERT_TRUE(Build(map));
    Slot_Mgr* mgr = stage().Get_Slot_Mgr();
    // The board starts on the last area.
    EXPECT_EQ(mgr->Get_Count_SLATE(1), 1);
    EXPECT_EQ(mgr->Get_Count_SLATE(0), 0);
    stage().Set_Area_Index(0, 1);
    EXPECT_EQ(mgr->Get_Count_SLATE(255), 2);
    stage().Set_Area_Index(0);
    EXPECT_EQ(mgr->Get_Count_SLATE(0), 1);
    EXPECT_EQ(mgr->Get_Count_SLATE(1), 0);
    // A cracker off screen takes no hit.
    Cell(1, 3, 3)->Set_Match(0);
    EXPECT_EQ(Cell(1, 3, 3)->Get_SLATE()->Get_Life(), 2);
}

TEST_F(Board_Cell, ObstaclesLoseLivesToMatchesBeside) {
    std::vector<std::string> lines(9, "0 0 0 0 0 0 0 0 0");
    lines[4] = "0 0 12 0 141 0 91 0 0";  // cake 3, cookie 2, waffle 2 on col 4
    lines[6] = "0 0 1 0 0 0 0 0 0";
    ASSERT_TRUE(Build_Area(lines));
    CBlock* cake = Piece(4, 2);
    CBlock* cookie = Piece(4, 4);
    CBlock* waffle = Piece(4, 6);
    // A caged piece or one under glass removed beside them does them no harm.
    for (uint8_t cover : {BLOCK_KIND_CAGE, static_cast<uint8_t>(111)}) {
        Piece(4, 3)->Set_Overlap_Kind(cover);
        Piece(4, 3)->CHK_Slot();
        EXPECT_EQ(cake->Get_Life(), 3) << static_cast<int>(cover);
        EXPECT_EQ(cookie->Get_Life(), 2) << static_cast<int>(cover);
    }
    Piece(4, 3)->Set_Overlap_Kind(0);
    // A plain piece removed beside them: its neighbours take the hit.
    host().Clear_Calls();
    Piece(4, 3)->CHK_Slot();
    EXPECT_EQ(cake->Get_Life(), 2);
    EXPECT_EQ(cake->Get_SPR()->frameName(), "block_cake_02.png");
    EXPECT_EQ(cookie->Get_Life(), 1);
    EXPECT_EQ(host().Count("Set_Effect_Part(10, "), 1);
    EXPECT_NE(host().Last("Set_Effect_Part(10, ").find(", 3)"), std::string::npos);  // lives before the hit
    EXPECT_EQ(g_SOUND_CAKE_BREAK, 1);
    Piece(4, 5)->CHK_Slot();
    EXPECT_EQ(cookie->Get_Match(), BLOCK_MATCH_STATE_DEL);
    EXPECT_FALSE(cookie->Get_SPR()->visible());  // a cookie's last life hides it at once
    EXPECT_EQ(waffle->Get_Life(), 1);
    EXPECT_EQ(stage().Get_Rock_Match(), 1);
    // A waffle never damages its own neighbours.
    waffle->CHK_Slot();
    EXPECT_EQ(Piece(4, 5)->Get_Life(), 1);
}

TEST_F(Board_Cell, ACookieLosesOneLifeAHitAndShowsWhatIsLeft) {
    std::vector<std::string> lines(9, "0 0 0 0 0 0 0 0 0");
    lines[4] = "0 0 0 0 142 0 0 0 0";  // a cookie of 3 on col 4
    ASSERT_TRUE(Build_Area(lines));
    CBlock* cookie = Piece(4, 4);
    ASSERT_EQ(cookie->Get_SPR()->frameName(), "block_cookie_03.png");
    for (int lives = 2; lives >= 1; --lives) {
        Piece(4, 3)->CHK_Slot();
        EXPECT_EQ(cookie->Get_Life(), lives);
        EXPECT_EQ(cookie->Get_SPR()->frameName(), "block_cookie_0" + std::to_string(lives) + ".png");
    }
    Piece(4, 5)->CHK_Slot();
    EXPECT_EQ(cookie->Get_Match(), BLOCK_MATCH_STATE_DEL);
}

TEST_F(Board_Cell, GlassOverCandyBreaksAndTheCandyIsCollected) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 100, 1);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    Area_Full(a, MAP_DIRECTION_DOWN);
    a->Base.Set(4, 4, 100);
    a->Top->Set(4, 4, 110);
    ASSERT_TRUE(Build(map));
    CBlock* candy = Piece(4, 4);
    ASSERT_EQ(candy->Get_Overlap_Kind(), 110);
    Piece(4, 3)->CHK_Slot();
    EXPECT_EQ(candy->Get_Overlap_Kind(), 0);
    EXPECT_EQ(candy->Get_State(), BLOCK_STATE_DEL);  // matched at once
    EXPECT_EQ(host().Count("Set_Effect_Candy("), 1);
    // The courier carries it to the goal: counted when it lands, about 3.3 s later.
    EXPECT_EQ(host().Goal_Count(0), 0);
    EXPECT_EQ(host().Real_Count(), 1);
    sim().Frames(3 * 60);
    EXPECT_EQ(host().Goal_Count(0), 0);
    sim().Frames(30);
    EXPECT_EQ(host().Goal_Count(0), 1);
}

TEST_F(Board_Cell, HidingTwiceScoresOnce) {
    ASSERT_TRUE(Build_Area(std::vector<std::string>(9, "0 0 0 0 0 0 0 0 0")));
    sim().Frames(1);
    CBlock* b = Piece(4, 4);
    host().Clear_Calls();
    b->Set_Visible(false, true);
    b->Set_Visible(false, true);
    sim().Frames(10);
    EXPECT_EQ(host().Count("Set_Effect_Number("), 1);
    EXPECT_FALSE(b->Get_SPR()->visible());
}

TEST_F(Board_Cell, HitRecordKnowsTheLastEightShotsAndTeams) {
    ASSERT_TRUE(Build_Area(std::vector<std::string>(9, "0 0 0 0 0 0 0 0 0")));
    CBlock* b = Piece(4, 4);
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(b->Add_SPR_Temp(10 + i));
        EXPECT_TRUE(b->Add_Team_Temp(static_cast<int32_t>(100 + i)));
    }
    // The ninth took the oldest place: the last eight are still known, also after the wrap.
    for (uint32_t i = 1; i < 9; ++i) {
        EXPECT_FALSE(b->Add_SPR_Temp(10 + i)) << i;
        EXPECT_FALSE(b->Add_Team_Temp(static_cast<int32_t>(100 + i))) << i;
    }
    EXPECT_TRUE(b->Add_SPR_Temp(10));
    EXPECT_TRUE(b->Add_SPR_Temp(0));
    EXPECT_TRUE(b->Add_Team_Temp(-1));
    EXPECT_TRUE(b->Add_Team_Temp(-1));
    b->Reset_SPR();
    EXPECT_TRUE(b->Add_SPR_Temp(15));
}

TEST_F(Board_Cell, TimerCountdownPulsesAndFlashes) {
    std::vector<std::string> lines(9, "0 0 0 0 0 0 0 0 0");
    lines[4] = "0 0 0 0 151 0 0 0 0";  // blue, from 5
    ASSERT_TRUE(Build_Area(lines));
    CBlock* t = Piece(4, 4);
    EXPECT_EQ(t->Get_Life(), 5);
    EXPECT_EQ(t->Get_Life_Origin(), 5);
    EXPECT_EQ(t->Get_Kind_Ex(), 1);
    t->Set_Life(4);
    EXPECT_EQ(t->Get_Label_Count()->text(), "5");  // the number changes in the middle of the pulse
    sim().Frames(9);
    EXPECT_EQ(t->Get_Label_Count()->text(), "4");
    EXPECT_GT(t->Get_SPR()->scale(), 1.0f);
    sim().Frames(20);
    EXPECT_FLOAT_EQ(t->Get_SPR()->scale(), 1.0f);
    ASSERT_NE(t->Get_SPR_Blank(), nullptr);
    EXPECT_TRUE(t->Get_SPR_Blank()->visible());
    EXPECT_EQ(t->Get_SPR_Blank()->runningActionCount(), 1);
    // A timer given a special becomes a plain piece of its colour.
    t->Set_Bomb(BLOCK_BOMB_LINE_ROW);
    EXPECT_EQ(t->Get_Kind(), 1);
}

}  // namespace
}  // namespace test
