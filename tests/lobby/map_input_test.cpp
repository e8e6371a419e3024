// Picking stages and portals on the world map, the back key, and the stage-entry popup's Start.
#include "Lobby_Fixture.h"
#include "Scene_Stage.h"
#include "Scene_Title.h"

namespace lobby_test {
namespace {

using eng::Vec2;

// Tests of touches and keys on a map that has settled after entry.
class Map_Input_Test : public Lobby_Test {
protected:
    // The selected stage decides the chapter and the scroll at the start, the reached one what can
    // be picked: Map_At(300, 200) opens chapter 3.
    Scene_Main* Map_At(int reached, int select) {
        g_Info.Set_Stage(reached);
        g_Info.Set_Stage_Select(select);
        return Run_Map();
    }
};

TEST_F(Map_Input_Test, TapOnAReachedStageOpensItsEntryPopupWithTheShippedTargets) {
    Scene_Main* map = Map_At(20, 9);
    Tap_Stage(map, 9);
    Popup_Play* play = map->Get_Popup_Play();
    ASSERT_TRUE(play->Get_Visible());
    EXPECT_EQ(9, play->Get_Stage());
    EXPECT_EQ(1, Sounds("SOUND_BUTTON.wav"));
    // "Map_010.txt": blue 14, orange 14.
    EXPECT_EQ(1, play->Get_Map_Info().Target[0].Type);
    EXPECT_EQ(14, play->Get_Map_Info().Target[0].Count);
    EXPECT_EQ(3, play->Get_Map_Info().Target[1].Type);
    EXPECT_TRUE(play->Get_Target_Board(0)->visible());
    EXPECT_TRUE(play->Get_Target_Board(1)->visible());
    EXPECT_FALSE(play->Get_Target_Board(2)->visible());
    EXPECT_EQ("block_jelly_blue.png", play->Get_Target_Icon(0)->frameName());
    EXPECT_EQ("block_jelly_orange.png", play->Get_Target_Icon(1)->frameName());
    // Two boards sit 85 apart around x 210, so they land at 167.5 and 252.5.
    EXPECT_EQ(Vec2(167.5f, 300), play->Get_Target_Board(0)->position());
    EXPECT_EQ(Vec2(252.5f, 300), play->Get_Target_Board(1)->position());
    // Index 9 is shown as level 10, so both a 1 and a 0 must be among the digits.
    EXPECT_NE(nullptr, test::Find_Node(play->Get_Level_Number()->Get_Container(), "frame:no_yb_01.png"));
    EXPECT_NE(nullptr, test::Find_Node(play->Get_Level_Number()->Get_Container(), "frame:no_yb_00.png"));
    EXPECT_NE(nullptr, test::Find_Node(play->Get_Board(), "text:" + std::string(g_TEXT.Get_Text(81))));
    EXPECT_FALSE(map->Get_Map_Input()) << "the map hides under the popup";
    EXPECT_FALSE(map->Get_HUD_Menu()->isEnabled());
    Settle();
    // Checked after the popup has settled, so that art missing from the popup is reported as well
    // as art missing from the map.
    EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
}

TEST_F(Map_Input_Test, TargetLayoutsOfTheShippedMaps) {
    // Boards are 85 apart and centred on x 210: one sits at 210, two at 167.5 and 252.5, three at
    // 125, 210 and 295. A score target stands alone, 15 higher, with the score icon as its plate.
    const struct {
        int stage;
        int shown;
        Vec2 first;
        const char* firstPlate;
    } kCases[] = {
        {0, 1, {210, 300}, "board_target.png"},     // one colour target
        {9, 2, {167.5f, 300}, "board_target.png"},  // two targets
        {14, 3, {125, 300}, "board_target.png"},    // three special jellies
        {4, 1, {210, 315}, "icon_score.png"},       // a score: alone, number below
    };
    Scene_Main* map = Map_At(100, 0);
    Popup_Play* play = map->Get_Popup_Play();
    for (const auto& c : kCases) {
        // The popup is opened directly, so the stages of the table need not be scrolled into view
        // and tapped.
        play->Set_Visible(true, c.stage);
        int shown = 0;
        for (int i = 0; i < 3; ++i) shown += play->Get_Target_Board(i)->visible();
        EXPECT_EQ(c.shown, shown) << c.stage;
        EXPECT_EQ(c.first, play->Get_Target_Board(0)->position()) << c.stage;
        EXPECT_EQ(c.firstPlate, play->Get_Target_Board(0)->frameName()) << c.stage;
        if (c.shown == 3) {
            EXPECT_EQ(Vec2(210, 300), play->Get_Target_Board(1)->position());
            EXPECT_EQ(Vec2(295, 300), play->Get_Target_Board(2)->position());
            EXPECT_EQ("block_jelly_ver.png", play->Get_Target_Icon(0)->frameName());
            EXPECT_EQ("block_jelly_circle.png", play->Get_Target_Icon(2)->frameName());
        }
        // Both sides would be plain char pointers, so one is made a string to compare the text and
        // not the addresses.
        if (c.firstPlate == std::string("icon_score.png")) {
            EXPECT_FALSE(play->Get_Target_Icon(0)->visible());
            EXPECT_EQ(Vec2(26, -32), play->Get_Target_Number(0)->Get_Position());
        } else {
            EXPECT_EQ(Vec2(70, 8), play->Get_Target_Number(0)->Get_Position());
        }
        play->Set_Visible(false, 0);
    }
}

TEST_F(Map_Input_Test, LockedStagesOpenNothingUnlessTheDeveloperSwitchIsOn) {
    Scene_Main* map = Map_At(5, 5);
    // Stage 6 is the first one past the reached stage 5. A refused tap makes no sound either, so
    // the player gets no sign of a press.
    Tap_Stage(map, 6);
    EXPECT_FALSE(map->Get_Popup_Play()->Get_Visible());
    EXPECT_EQ(0, Sounds("SOUND_BUTTON.wav"));
    // With the switch at 1 the reached stage no longer limits picking, so stage 40 opens although
    // 5 is the furthest reached.
    g_Match_Stage_DEV = 1;
    Tap_Stage(map, 40);
    EXPECT_TRUE(map->Get_Popup_Play()->Get_Visible());
    EXPECT_EQ(40, map->Get_Popup_Play()->Get_Stage());
}

TEST_F(Map_Input_Test, PicksCancelOnADragOrAReleaseElsewhere) {
    Scene_Main* map = Map_At(30, 5);
    // Measured once for the whole table, which works because each case first puts the map back to
    // this scroll.
    const Vec2 at = Screen_Of(map->Get_Stage_Btn(5).m_pBtn);
    const struct {
        const char* name;
        Vec2 from, to;
        bool opens;
    } kCases[] = {
        {"exactly 10 units", at, at + Vec2(0, 10), true},
        {"11 units", at, at + Vec2(0, 11), false},
        {"11 units sideways", at, at + Vec2(11, 0), false},
        {"released on another button", at, Screen_Of(map->Get_Stage_Btn(6).m_pBtn), false},
        {"started outside every button", Vec2(20, 400), at, false},
    };
    for (const auto& c : kCases) {
        // Fresh picks: the map is back at the same scroll for each case.
        map->Get_Map_Slid()->Set_Pos_Y(-(Scene_Main::Get_Stage_Point(5).y - 400));
        step(1, 300);
        eng::rt().input().touchBegan(c.from);
        step(1, 10);
        eng::rt().input().touchMoved(c.to);
        step(1, 10);
        // Moving the finger can scroll the map, so the button's place on screen is read again
        // after the move. The case that should open releases there, the others at their own end
        // point.
        const Vec2 release = map->Get_Map_Layer()->toWorldSpace(map->Get_Stage_Btn(5).m_pBtn->position());
        eng::rt().input().touchEnded(c.opens ? release : c.to);
        step(1, 10);
        EXPECT_EQ(c.opens, map->Get_Popup_Play()->Get_Visible()) << c.name;
        // A popup left open would hide the map and block the next case.
        if (map->Get_Popup_Play()->Get_Visible()) map->Get_Popup_Play()->Set_Visible(false, 0);
        Settle(0.5);
    }
}

TEST_F(Map_Input_Test, PortalsChangeTheChapter) {
    // Selected stage 200 is in chapter 3, since 200 / 60 = 3. Its last stage is 239 and 300 is
    // reached, so the top portal is open.
    Scene_Main* map = Map_At(300, 200);  // chapter 3, its top portal open
    ASSERT_EQ(3, map->Get_Chapter());
    map->Get_Map_Slid()->Set_Pos_Y(0);
    tap(Screen_Of(map->Get_Portal(0)));
    step(1, 10);
    EXPECT_EQ(2, map->Get_Chapter());
    // Going back arrives at the top, beside the portal that leads forward. That portal, at y 5229,
    // then shows at 5229 - 4600 = 629 and can be tapped without scrolling.
    EXPECT_FLOAT_EQ(-4600, map->Get_Map_Layer()->positionY()) << "the previous chapter from its top";
    tap(Screen_Of(map->Get_Portal(1)));
    step(1, 10);
    EXPECT_EQ(3, map->Get_Chapter());
    EXPECT_FLOAT_EQ(0, map->Get_Map_Layer()->positionY());
    EXPECT_EQ(2, Sounds("SOUND_BUTTON.wav"));

    // A locked top portal can be neither picked nor used.
    g_Info.Set_Stage(200);
    // Progress 200 is below 239. The rebuild applies the new progress to the portal, and the 1
    // scrolls to the top so that the tap really lands on it.
    map->Set_Character(3, 1);
    tap(Screen_Of(map->Get_Portal(1)));
    step(1, 10);
    EXPECT_EQ(3, map->Get_Chapter());
}

TEST_F(Map_Input_Test, StartSavesTheStageAndFadesToTheStage) {
    Scene_Main* map = Map_At(20, 3);
    g_Info.Set_Heart(2);
    Tap_Stage(map, 7);
    Popup_Play* play = map->Get_Popup_Play();
    Settle();
    // Earlier steps may have saved already, so only the growth from here on counts.
    const int saves = Saves();
    Press(play->Get_Start());
    // The selection moves from 3 to the tapped stage 7 on Start, as the stage scene follows.
    EXPECT_EQ(7, g_Info.Get_Stage_Select());
    EXPECT_EQ(saves + 1, Saves());
    EXPECT_EQ(2, g_Info.Get_Heart()) << "the stage spends the heart, not the popup";
    bool stopped = false;
    for (const eng::Audio::Event& e : audio().events()) stopped |= e.op == "stopMusic";
    EXPECT_TRUE(stopped);
    // A second press and the back key during the fade change nothing more.
    Press(play->Get_Start());
    back();
    EXPECT_EQ(saves + 1, Saves());
    // Waits for the end of the transition too, so the test does not finish in the middle of the
    // fade.
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage" && !eng::rt().inTransition(); }, 1.0));
}

TEST_F(Map_Input_Test, StartWithNoHeartOpensTheHeartShopInstead) {
    Scene_Main* map = Map_At(40, 3);
    g_Info.Set_Heart(0);
    // Stock is needed for the booster to be armed, and arming it lets the test see that a refused
    // start leaves it alone.
    g_Info.Set_Item_Color_Count(2);
    Tap_Stage(map, 8);
    Popup_Play* play = map->Get_Popup_Play();
    Settle();
    Press(play->Get_Booster(0));
    ASSERT_TRUE(g_Info.Get_Item_Color_CHK());
    const int saves = Saves();
    Press(play->Get_Start());
    EXPECT_TRUE(map->Get_Popup_Heart()->Get_Visible());
    EXPECT_EQ(Popup_Heart::TYPE_EMPTY, map->Get_Popup_Heart()->Get_Type());
    EXPECT_FALSE(play->Get_Visible());
    EXPECT_EQ(saves, Saves());
    // The selection stays at 3 and nothing is saved, since the refusal comes before any of the
    // start's changes.
    EXPECT_EQ(3, g_Info.Get_Stage_Select());
    EXPECT_TRUE(g_Info.Get_Item_Color_CHK()) << "the armed booster is neither spent nor cleared";
    EXPECT_EQ(2, g_Info.Get_Item_Color_Count());
    // Leaves time for a wrongly started fade to show itself before the scene name is checked.
    step(30, 10);
    EXPECT_EQ("Scene_Main", sceneName());
}

TEST_F(Map_Input_Test, UnlimitedHeartsStartWithNoHeartLeft) {
    Scene_Main* map = Map_At(20, 3);
    g_Info.Set_Heart(0);
    // The running unlimited time replaces the heart check, so Start works with a count of 0.
    map->Set_Heart_Time_Infinit(3600);
    Tap_Stage(map, 2);
    Settle();
    Press(map->Get_Popup_Play()->Get_Start());
    EXPECT_EQ(2, g_Info.Get_Stage_Select());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage"; }, 1.0));
}

TEST_F(Map_Input_Test, BackKeyClosesTheTopmostThingFirstThenLeavesOnce) {
    // Stage 10 is selected below, and without this flag the review would open on entry and take
    // the first back press.
    g_Info.Set_Review(1);
    Scene_Main* map = Map_At(40, 10);

    map->Get_Slide_CP()->Touch_Charater();
    Settle();
    ASSERT_TRUE(map->Get_Slide_CP()->Get_Show());
    back();
    EXPECT_FALSE(map->Get_Slide_CP()->Get_Show());
    Settle();

    Tap_Stage(map, 3);
    ASSERT_TRUE(map->Get_Popup_Play()->Get_Visible());
    back();
    EXPECT_FALSE(map->Get_Popup_Play()->Get_Visible());
    EXPECT_EQ("Scene_Main", sceneName());
    Settle();

    Press(map->Get_HUD_Item(2));
    Settle(0.5);
    ASSERT_TRUE(map->Get_Popup_Option()->Get_Visible());
    back();
    Settle();
    EXPECT_FALSE(map->Get_Popup_Option()->Get_Visible());

    map->Get_Review()->Set_Visible(true);
    back();
    EXPECT_FALSE(map->Get_Review()->Get_Visible());
    Settle();

    // Ignored while a purchase is outstanding and while the marker walks.
    g_InApp_Billing_Result = 0;
    // A billing result of 0 means a purchase is outstanding and -1 that none is. The press must
    // have no effect, so the map is not leaving afterwards.
    back();
    g_InApp_Billing_Result = -1;
    EXPECT_EQ(0, map->Get_Leaving());

    back();
    EXPECT_EQ(1, map->Get_Leaving());
    // A second press while the map is leaving must not start another switch; the log count below
    // checks that no switch replaced an earlier one.
    back();
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Title"; }, 1.0));
    EXPECT_EQ(0, logCount("a scene switch replaced an earlier one"));
}

TEST_F(Map_Input_Test, TouchesAreRefusedWhileAPurchaseIsOutstanding) {
    Scene_Main* map = Map_At(20, 3);
    g_InApp_Billing_Result = 0;
    Tap_Stage(map, 2);
    EXPECT_FALSE(map->Get_Popup_Play()->Get_Visible());
    // The value is global and not part of the map, so it is put back to keep the refusal from
    // lasting beyond this test.
    g_InApp_Billing_Result = -1;
}

}  // namespace
}  // namespace lobby_test
