// The world map as it is built: every chapter, stage buttons, portals, HUD, markers, and the
// chapter change.
#include "Lobby_Fixture.h"

namespace lobby_test {
namespace {

using eng::Vec2;

// Adds nothing to Lobby_Test. A test writes progress into g_Info first and then calls Run_Map,
// because the checks read the map built from that state.
class Map_Build_Test : public Lobby_Test {};

TEST_F(Map_Build_Test, EveryChapterBuildsWithItsArtPortalsAndButtons) {
    for (int chapter = 0; chapter < 7; ++chapter) {
        // Cleared on each pass, so the list checked below names just the art this chapter failed
        // to find and not leftovers from the previous one.
        eng::missing::clear();
        // A chapter spans 60 stages, and +30 lands in its middle: chapter 2 gives 120 + 30 = 150,
        // which is button 30 of that chapter. The same local index can then be checked in all
        // seven passes.
        const int base = chapter * 60;
        g_Info.Set_Stage(base + 30);
        g_Info.Set_Stage_Select(base + 30);
        Scene_Main* map = Run_Map();
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(chapter, map->Get_Chapter());
        EXPECT_TRUE(eng::missing::names().empty()) << "chapter " << chapter << Missing_List();

        char frame[64];
        // Chapters count from 0 in the code and from 1 in the frame names, so chapter 0 expects
        // "ch_01_map_tile.png".
        std::snprintf(frame, sizeof frame, "ch_%02d_map_tile.png", chapter + 1);
        EXPECT_EQ(frame, static_cast<eng::Sprite*>(map->Get_Map_Layer()->childByTag(5003))->frameName());
        // Portal 0 leads to the previous chapter and portal 1 to the next, so the first chapter
        // hides portal 0 and the last one, 6, hides portal 1. The effects follow their portals.
        EXPECT_EQ(chapter > 0, map->Get_Portal(0)->visible()) << chapter;
        EXPECT_EQ(chapter < 6, map->Get_Portal(1)->visible()) << chapter;
        EXPECT_EQ(chapter > 0, map->Get_Portal_Effect(0)->visible()) << chapter;
        EXPECT_EQ(chapter < 6, map->Get_Portal_Effect(1)->visible()) << chapter;
        // Tag 0 marks a locked portal and 1 an open one. Opening needs local stage 59, and only 30
        // is reached here, so the portal is locked even where it is shown.
        EXPECT_EQ(0, map->Get_Portal(1)->tag()) << "the chapter's last stage is not reached";
        EXPECT_EQ("btn_portal_off.png", map->Get_Portal(1)->frameName());

        std::snprintf(frame, sizeof frame, "ch_%02d_btn_stage.png", chapter + 1);
        EXPECT_EQ(frame, map->Get_Stage_Btn(30).m_pBtn->frameName());
        std::snprintf(frame, sizeof frame, "ch_%02d_btn_stage_off.png", chapter + 1);
        // Stage 31 is one past the reached stage, so it gets the "off" frame and hides its number.
        EXPECT_EQ(frame, map->Get_Stage_Btn(31).m_pBtn->frameName());
        EXPECT_TRUE(map->Get_Stage_Btn(30).m_Level.Get_Visible());
        EXPECT_FALSE(map->Get_Stage_Btn(31).m_Level.Get_Visible());
        // The stage effect sits 7 below the reached stage.
        EXPECT_TRUE(map->Get_Stage_Effect()->visible());
        EXPECT_EQ(Scene_Main::Get_Stage_Point(30) - Vec2(0, 7), map->Get_Stage_Effect()->position());
        // The layer is shifted down so that the selected stage appears at height 400: a point at y
        // 1000 would need the layer at -600.
        EXPECT_FLOAT_EQ(-(Scene_Main::Get_Stage_Point(30).y - 400), map->Get_Map_Layer()->positionY());
    }
}

TEST_F(Map_Build_Test, StageButtonsShowTheirNumberAndStars) {
    // Reaching stage 3 opens buttons 0 to 3, and each gets a rank equal to its own index, so the
    // loop index is also the expected star count.
    g_Info.Set_Stage(3);
    g_Info.Set_Map_Rank(0, 0);
    g_Info.Set_Map_Rank(1, 1);
    g_Info.Set_Map_Rank(2, 2);
    g_Info.Set_Map_Rank(3, 3);
    Scene_Main* map = Run_Map();
    // The row is the star count and the column the star. Stars are 20 apart and centred on 48: one
    // sits at 48, two at 38 and 58, three at 28, 48 and 68.
    const float kStar_X[4][3] = {{0, 0, 0}, {48, 0, 0}, {38, 58, 0}, {28, 48, 68}};
    for (int i = 0; i < 4; ++i) {
        const Info_Stage& s = map->Get_Stage_Btn(i);
        EXPECT_EQ(2, s.m_pBtn->localZ());
        EXPECT_EQ(Scene_Main::Get_Stage_Point(i), s.m_pBtn->position());
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(j < i, s.m_pStar[j]->visible()) << i << " " << j;
            // Hidden stars have no expected place, so the zeros that pad the table are never
            // compared.
            if (j < i) { EXPECT_EQ(Vec2(kStar_X[i][j], 5), s.m_pStar[j]->position()) << i << " " << j; }
        }
        EXPECT_EQ(Vec2(45, 42), s.m_Level.Get_Position());
        EXPECT_EQ("ch_01_btn_stage.png", s.m_pBtn->frameName());
    }
    // Button numbers are one above the stage index: index 0 shows the digit 1 and index 3 the
    // digit 4.
    EXPECT_NE(nullptr, test::Find_Node(map->Get_Stage_Btn(0).m_pBtn, "frame:no_wg_01.png"));
    EXPECT_NE(nullptr, test::Find_Node(map->Get_Stage_Btn(3).m_pBtn, "frame:no_wg_04.png"));
}

TEST_F(Map_Build_Test, TopPortalOpensOnceTheChaptersLastStageIsReached) {
    // 119 is 1 * 60 + 59, the last stage of chapter 1, which is the lowest progress that opens its
    // portal. The selected stage 100 also lies in chapter 1, so that is the chapter built.
    g_Info.Set_Stage(119);
    g_Info.Set_Stage_Select(100);
    Scene_Main* map = Run_Map();
    EXPECT_EQ(1, map->Get_Chapter());
    EXPECT_EQ(1, map->Get_Portal(1)->tag());
    EXPECT_EQ("btn_portal.png", map->Get_Portal(1)->frameName());
    EXPECT_EQ(Vec2(158, 314), map->Get_Portal(0)->position());
    EXPECT_EQ(Vec2(272, 5229), map->Get_Portal(1)->position());
}

// Saved stages outside the map are kept within it before they index a table.
TEST_F(Map_Build_Test, DamagedStageNumbersFromTheSaveStillBuild) {
    // Selections below 0 must end in chapter 0 and those above 419 in chapter 6; 420 tests the
    // first value past the end. The last two rows also report a fresh win, so the entry handling
    // meets the same edge values.
    const struct {
        int stage, select, result;
        bool fresh;
        int chapter;
    } kCases[] = {{0, -1, 0, false, 0}, {419, 100000, 0, false, 6}, {0, 0, 1, true, 0}, {5000, 420, 1, true, 6}};
    for (const auto& c : kCases) {
        g_Info.Set_Stage(c.stage);
        g_Info.Set_Stage_Select(c.select);
        g_Info.Set_Result_Last(c.result);
        g_Info.Set_New_Stage(c.fresh);
        Scene_Main* map = Run_Map();
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(c.chapter, map->Get_Chapter()) << c.stage << " " << c.select;
    }
}

TEST_F(Map_Build_Test, EventSaleAndGiftButtonsShowWhileTheirPeriodsRun) {
    // The first two rows share one config: at stage 24 the event and sale buttons stay hidden, at
    // 25 they appear, while the gift button ignores the stage. The last row shows that a taken
    // gift hides its button.
    const struct {
        int stage;
        Config config;
        bool giftTaken;
        bool cafeShown, saleShown, giftShown;
    } kCases[] = {
        {24, {1, 100, 1, 100, 1, 5, 100}, false, false, false, true}, {25, {1, 100, 1, 100, 1, 5, 100}, false, true, true, true},
        {25, {0, 100, 2, 0, 0, 5, 100}, false, false, false, false},  {25, {2, 0, 0, 100, 3, 5, 0}, false, false, false, false},
        {25, {3, 100, 2, 100, 4, 5, 100}, true, true, true, false},
    };
    for (const auto& c : kCases) {
        // A fresh Info drops the previous case's progress and gift state, so the main flag and the
        // hearts must be set again before the map is built.
        g_Info = Info();
        g_Info.Set_Main(true);
        g_Info.Set_Heart(5);
        g_Info.Set_Stage(c.stage);
        g_Info.Set_Stage_Select(c.stage);
        Configure(c.config);
        if (c.giftTaken) g_Info.Save_Gift();
        Scene_Main* map = Run_Map();
        EXPECT_EQ(c.cafeShown, map->Get_HUD_Item(3)->visible()) << c.stage << " cafe " << c.config.cafe;
        EXPECT_EQ(c.saleShown, map->Get_HUD_Item(4)->visible()) << c.stage << " sale " << c.config.package;
        EXPECT_EQ(c.giftShown, map->Get_HUD_Item(5)->visible()) << c.stage << " gift " << c.config.gift;
    }
}

TEST_F(Map_Build_Test, HudItemsAndTheirChildren) {
    g_Info.Set_Jewel(1234);
    g_Info.Set_Heart(5);
    Config config;
    // One non-zero percent is enough to show the sale mark and start its animation.
    config.percent[2] = 20;
    Configure(config);
    Scene_Main* map = Run_Map();
    const Vec2 kAt[6] = {{100, 740}, {275, 740}, {60, 60}, {60, 540}, {420, 70}, {420, 180}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(kAt[i], map->Get_HUD_Item(i)->position()) << i;
        EXPECT_EQ(map->Get_HUD_Menu(), map->Get_HUD_Item(i)->parent());
    }
    EXPECT_EQ(9, map->Get_HUD_Menu()->localZ());
    EXPECT_EQ(9, map->Get_Dimmer()->localZ());
    EXPECT_FALSE(map->Get_Dimmer()->visible());
    EXPECT_NE(nullptr, test::Find_Node(map->Get_HUD_Item(0), "frame:no_wb_01.png"));
    // One Sprite in the list is not a digit and is taken off: 1234 gives 5 - 1 = 4.
    EXPECT_EQ(4u, test::Find_All(map->Get_Jewel_Count()->Get_Container(), "Sprite").size() - 1);
    EXPECT_TRUE(map->Get_Sale_Mark()->visible()) << "a jewel bonus runs";
    EXPECT_GT(map->Get_Sale_Mark()->runningActionCount(), 0);
    // Five hearts are a full set, so the full sign takes the place of the heart label.
    EXPECT_TRUE(map->Get_Full_Sign()->visible());
    EXPECT_FALSE(map->Get_Heart_Label()->visible());
    EXPECT_FALSE(map->Get_Infinity_Icon()->visible());
    EXPECT_FLOAT_EQ(1.4f, map->Get_Heart_Count()->Get_Container()->scale());
}

TEST_F(Map_Build_Test, SaleMarkStaysHiddenWithoutAJewelBonus) {
    Scene_Main* map = Run_Map();
    EXPECT_FALSE(map->Get_Sale_Mark()->visible());
}

// Signed-in friends get markers in their chapter; the list ends at the first empty entry.
TEST_F(Map_Build_Test, FriendMarkersStopAtTheFirstEmptyEntry) {
    // The sign-in answer must be in place before Run_Map, since the markers are created while the
    // map is built.
    host().Answer("IsFaceBook", 1);
    auto set_friend = [](int k, const char* id, int stage) {
        Facebook_Info f;
        std::snprintf(f.m_ID, sizeof f.m_ID, "%s", id);
        std::snprintf(f.m_Name, sizeof f.m_Name, "F%d", k);
        f.m_Stage = stage;
        g_Resource.Set_Facebook_Info(k, f);
    };
    // Entry 0 is the player. With 60 stages a chapter, 130 and 179 are stages 10 and 59 of chapter
    // 2, while 20 lies in chapter 0. Entry 4 is left empty on purpose.
    set_friend(0, "me0001", 130);
    set_friend(1, "friend01", 130);
    set_friend(2, "friend02", 20);
    set_friend(3, "friend03", 179);
    set_friend(5, "friend05", 125);  // after the empty entry 4
    g_Info.Set_Stage(130);
    g_Info.Set_Stage_Select(130);
    Scene_Main* map = Run_Map();
    ASSERT_EQ(2, map->Get_Chapter());
    EXPECT_NE(nullptr, map->Get_Marker(0).m_pFrame) << "signed in: the player's own picture in a frame";
    EXPECT_EQ(Scene_Main::Get_Stage_Point(10) + Vec2(0, 55), map->Get_Marker(1).m_pPhoto->position());
    EXPECT_EQ(nullptr, map->Get_Marker(2).m_pPhoto) << "another chapter";
    EXPECT_EQ(Scene_Main::Get_Stage_Point(59) + Vec2(0, 55), map->Get_Marker(3).m_pPhoto->position());
    EXPECT_EQ(nullptr, map->Get_Marker(5).m_pPhoto) << "after the first empty entry";
    EXPECT_EQ(1, host().Count("gsMsgGetList"));

    // The chapter change does not stop at the empty entry and hides markers of other chapters.
    map->Set_Character(2, 2);
    // Entry 5 is at stage 125, in chapter 2, so the same chapter now gives it the marker that the
    // first build did not reach.
    EXPECT_NE(nullptr, map->Get_Marker(5).m_pPhoto);
    map->Set_Character(0, 2);
    // A marker that already exists is hidden, not removed, when its chapter is left, so its
    // pointer stays usable. Friend 2, at stage 20, gets a marker once chapter 0 is shown.
    EXPECT_FALSE(map->Get_Marker(1).m_pPhoto->visible());
    ASSERT_NE(nullptr, map->Get_Marker(2).m_pPhoto);
    EXPECT_TRUE(map->Get_Marker(2).m_pPhoto->visible());
}

TEST_F(Map_Build_Test, SignedOutPlayerMarkerAndNoPostRequest) {
    g_Info.Set_Stage(70);
    g_Info.Set_Stage_Select(70);
    Scene_Main* map = Run_Map();
    // Without a sign-in the marker's photo is the stock picture itself, so no separate frame is
    // made around it.
    EXPECT_EQ("frame_my.png", map->Get_Marker(0).m_pPhoto->frameName());
    EXPECT_EQ(nullptr, map->Get_Marker(0).m_pFrame);
    EXPECT_TRUE(map->Get_Marker(0).m_pPhoto->visible());
    EXPECT_EQ(Scene_Main::Get_Stage_Point(10) + Vec2(0, 55), map->Get_Marker(0).m_pPhoto->position());
    EXPECT_EQ(0, host().Count("gsMsgGetList"));
    EXPECT_FALSE(map->Get_Slide_CP()->Get_Post_Tab()->visible());
}

TEST_F(Map_Build_Test, SetCharacterScrollsRebuildsAndMovesTheMarkers) {
    g_Info.Set_Stage(130);
    g_Info.Set_Stage_Select(125);
    Scene_Main* map = Run_Map();
    // Read before the chapter change so that it can be compared afterwards. The second argument of
    // Set_Character picks the scroll: 0 goes to the bottom, 1 to the top at -4600, and 2 leaves it
    // alone.
    const float scrolled = map->Get_Map_Layer()->positionY();
    map->Set_Character(1, 2);
    EXPECT_FLOAT_EQ(scrolled, map->Get_Map_Layer()->positionY()) << "where 2 keeps the scroll";
    // Stage 130 is past 119, the end of chapter 1, so its portal is open and its last button lit.
    EXPECT_EQ(1, map->Get_Portal(1)->tag());
    EXPECT_EQ("ch_02_btn_stage.png", map->Get_Stage_Btn(59).m_pBtn->frameName());
    EXPECT_FALSE(map->Get_Marker(0).m_pPhoto->visible());
    EXPECT_FALSE(map->Get_Stage_Effect()->visible()) << "the selected stage lies in chapter 2";
    EXPECT_EQ("ch_02_map_object_01.png", static_cast<eng::Sprite*>(map->Get_Map_Layer()->childByTag(6001))->frameName());
    map->Set_Character(3, 1);
    EXPECT_FLOAT_EQ(-4600, map->Get_Map_Layer()->positionY());
    // Chapter 3 starts at stage 180, beyond the reached 130, so even its first button is off.
    EXPECT_EQ("ch_04_btn_stage_off.png", map->Get_Stage_Btn(0).m_pBtn->frameName());
    EXPECT_EQ(0, map->Get_Portal(1)->tag());
    map->Set_Character(2, 0);
    EXPECT_FLOAT_EQ(0, map->Get_Map_Layer()->positionY());
    EXPECT_TRUE(map->Get_Marker(0).m_pPhoto->visible());
    // The marker stands on the reached stage, 130 or local 10, while the stage effect sits on the
    // selected one, 125 or local 5.
    EXPECT_EQ(Scene_Main::Get_Stage_Point(10) + Vec2(0, 55), map->Get_Marker(0).m_pPhoto->position());
    EXPECT_TRUE(map->Get_Stage_Effect()->visible());
    EXPECT_EQ(Scene_Main::Get_Stage_Point(5) - Vec2(0, 7), map->Get_Stage_Effect()->position());
    EXPECT_EQ("btn_vupgirl.png", map->Get_Slide_CP()->Get_Char_Tab()->frameName());
}

}  // namespace
}  // namespace lobby_test
