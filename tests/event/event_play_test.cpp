// The event stage-entry popup: the real event maps' targets, the strip and title, the boosters
// and their shop, and Start with and without hearts.
#include <gtest/gtest.h>

#include <cstdio>

#include "Event_Fixture.h"
#include "engine/audio.h"
#include "engine/label.h"

namespace event_test {
namespace {

using eng::Vec2;

// The number a digit-sprite widget shows, read back from its digit frames.
std::string Digits(const SPR_Number& n) {
    std::string out;
    // Digits are read from index 0 up to the first missing or hidden one, so the string has the
    // order and length the widget displays.
    for (int i = 0; i < SPR_Number::kMax_Digit; ++i) {
        const eng::Sprite* d = n.Get_Digit(i);
        if (!d || !d->visible()) break;
        const std::string f = d->frameName();
        // The digit is the character just before a four-character extension: in "n_7.png", 7
        // characters long, that is index 2. The length check keeps the unsigned subtraction from
        // wrapping on a short or empty name.
        if (f.size() >= 6) out += f[f.size() - 5];
    }
    return out;
}

// Opens the entry popup by way of a real visit to the event map, so the scene's own logic decides
// what the popup shows. Open keeps the scene in event for tests that check the map behind the
// popup. A further Open in the same test puts a new scene in place, so pointers taken from the
// earlier popup must be fetched again.
class Event_Play_Test : public Event_Test {
protected:
    // Enters after a won stage, so that the popup of `stage` opens at once.
    Popup_Event_Play* Open(int cafe, int stage, int hearts = 5) {
        // The values follow the field order of Visit: event number, stage, no wins, last result 1
        // for a won stage, hearts.
        Scene_Event* e = Enter({cafe, stage, 0, 1, hearts});
        event = e;
        // The popup starts to open once the fade has ended; its pop-in must be over before buttons
        // are tapped or positions compared.
        Settle();
        return e ? e->Get_Popup_Event_Play() : nullptr;
    }
    Scene_Event* event = nullptr;
};

// What one map file must show. A slot without an icon stays null and marks a target that must be
// hidden, counts are text because Digits returns text, and mission is a text id.
struct Target_Case {
    int file;  // Event_Map_%03d
    const char* icons[3];
    const char* counts[3];
    float xs[3];
    int mission;
};

TEST_F(Event_Play_Test, ShowsTheTargetsOfEachRealEventMap) {
    // Rows are in file order, five to an event. The x values centre the plates on 210 at a spacing
    // of 85: one stands at 210, two at 167.5 and 252.5, three at 125, 210 and 295.
    const Target_Case kMaps[15] = {
        {1, {"block_jelly_blue.png", "block_jelly_pink.png"}, {"25", "25"}, {167.5f, 252.5f}, 81},
        {2, {"block_cracker_01.png"}, {"43"}, {210}, 83},
        {3, {"icon_bug.png"}, {"6"}, {210}, 90},
        {4, {"block_jam.png"}, {"32"}, {210}, 84},
        {5, {"block_jelly_special.png", "block_jelly_ver.png"}, {"1", "2"}, {167.5f, 252.5f}, 82},
        {6, {"block_candy.png"}, {"5"}, {210}, 88},
        {7, {"block_waffle_01.png"}, {"7"}, {210}, 86},
        {8, {"block_ginger.png"}, {"6"}, {210}, 87},
        {9, {"block_sugar.png"}, {"49"}, {210}, 85},
        {10, {"block_cracker_01.png"}, {"144"}, {210}, 83},
        {11,
         {"block_jelly_green.png", "block_jelly_orange.png", "block_jelly_purple.png"},
         {"22", "22", "22"},
         {125, 210, 295},
         81},
        {12, {"icon_bug.png", "icon_bug.png"}, {"8", "8"}, {167.5f, 252.5f}, 90},
        {13, {"block_waffle_01.png"}, {"9"}, {210}, 86},
        {14, {"block_candy.png"}, {"12"}, {210}, 88},
        {15, {"block_jam.png"}, {"46"}, {210}, 84},
    };
    for (int cafe = 1; cafe <= 3; ++cafe) {
        for (int stage = 0; stage < 5; ++stage) {
            // Event 2 at stage index 3 gives row (2 - 1) * 5 + 3 = 8, which is file 9.
            const Target_Case& c = kMaps[(cafe - 1) * 5 + stage];
            SCOPED_TRACE("Event_Map_" + std::to_string(c.file));
            Popup_Event_Play* play = Open(cafe, stage);
            ASSERT_TRUE(play->Get_Visible());
            EXPECT_EQ(stage, play->Get_Stage());
            // Looking the text up by id keeps the test independent of the wording.
            EXPECT_EQ(g_TEXT.Get_Text(c.mission), play->Get_Mission()->text());
            for (int i = 0; i < 3; ++i) {
                eng::Sprite* plate = play->Get_Target_Plate(i);
                if (!c.icons[i]) {
                    EXPECT_FALSE(plate->visible()) << i;
                    continue;
                }
                ASSERT_TRUE(plate->visible()) << i;
                EXPECT_EQ("board_target.png", plate->frameName());
                EXPECT_EQ(Vec2(c.xs[i], 300), plate->position()) << i;
                EXPECT_TRUE(play->Get_Target_Icon(i)->visible());
                EXPECT_EQ(c.icons[i], play->Get_Target_Icon(i)->frameName());
                EXPECT_EQ(c.counts[i], Digits(play->Get_Target_Number(i)));
                EXPECT_EQ(Vec2(70, 8), play->Get_Target_Number(i).Get_Position());
                EXPECT_EQ(1, play->Get_Target_Number(i).Get_Container()->localZ());
            }
            // Checked for each map, so a picture absent from the atlases is reported under the map
            // that needs it.
            EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
        }
    }
    // Event 2, stage index 3 is file 9.
    EXPECT_EQ(8, CResource::Get_Event_Map_Index(2, 3));
}

TEST_F(Event_Play_Test, AScoreTargetStandsAloneWithItsNumberBelow) {
    // Declared first because the popup reads its map from this directory; it has to exist until
    // the test ends.
    test::Temp_Dir maps;
    ASSERT_TRUE(test::Write_File(maps.path() + "Event_Map_001.txt",
                                 "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2\r\n"
                                 "10\t5000\t4\t12\t0\t0\r\n"
                                 "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3\r\n"
                                 "5\t20\t1\t2\t5000\r\nArea_Total\t1\r\n"));
    auto roots = eng::rt().files().assetRoots();
    // The temporary directory goes in front and the former roots follow, so the map written here
    // hides the real one while other assets are still found.
    eng::rt().files().setAssetRoot(maps.path());
    for (const std::string& r : roots) eng::rt().files().addAssetRoot(r);

    Popup_Event_Play* play = Open(1, 0);
    // The mission text follows the first target, here the score, although the second slot holds
    // another kind.
    EXPECT_EQ(g_TEXT.Get_Text(80), play->Get_Mission()->text());
    // For a score the plate itself turns into the score picture and the separate icon stays
    // hidden, so the number moves below it.
    EXPECT_EQ("icon_score.png", play->Get_Target_Plate(0)->frameName());
    EXPECT_EQ(Vec2(210, 315), play->Get_Target_Plate(0)->position());
    EXPECT_FALSE(play->Get_Target_Icon(0)->visible());
    EXPECT_EQ("5000", Digits(play->Get_Target_Number(0)));
    EXPECT_EQ(Vec2(26, -32), play->Get_Target_Number(0).Get_Position());
    EXPECT_EQ(Vec2(0.5f, 0), play->Get_Target_Number(0).Get_Container()->anchor());
    EXPECT_TRUE(play->Get_Target_Plate(1)->visible());
    EXPECT_EQ("block_jelly_pink.png", play->Get_Target_Icon(1)->frameName());
}

TEST_F(Event_Play_Test, WithoutARunningEventItPreviewsTheFirstMapAndWithAStrangeOneNothing) {
    // With event number 0 the saved stage index 2 does not matter: the header is that of file 1,
    // not file 3.
    Popup_Event_Play* play = Open(0, 2);
    EXPECT_EQ(1, play->Get_Header().Target[0].Type) << "Event_Map_001";
    EXPECT_EQ(25, play->Get_Header().Target[0].Count);

    // Event number 9 has no maps, so the header stays zeroed, and a target of type 0 hides its
    // plate and leaves the mission text blank.
    play = Open(9, 2);
    EXPECT_EQ(0, play->Get_Header().Target[0].Type);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(play->Get_Target_Plate(i)->visible());
    EXPECT_EQ("", play->Get_Mission()->text());
    Press(play->Get_Start());
    // The stage scene finds no map to play and goes back to the world map.
    EXPECT_TRUE(Arrives_At("Scene_Main", 4.0));
}

TEST_F(Event_Play_Test, TheStripAndTitleShowTheChainAtFirstOpening) {
    struct Case {
        int stage;
        const char* title;
    };
    // The title counts the current stage as still to play: 5 - 3 = 2 left at stage index 3.
    for (const Case& c : {Case{0, "Stages left: 5"}, Case{3, "Stages left: 2"}, Case{4, "Stages left: 1"}}) {
        SCOPED_TRACE(c.stage);
        Popup_Event_Play* play = Open(1, c.stage);
        EXPECT_EQ(c.title, play->Get_Title()->text());
        for (int i = 0; i < 5; ++i) {
            const Info_Event_Stage& s = play->Get_Strip(i);
            // Stages up to and including the current one are lit and numbered, but the check mark
            // goes to those before it. At stage index 3, icons 0 to 3 are lit and 0 to 2 are
            // checked.
            EXPECT_EQ(i <= c.stage ? "event_stage_on.png" : "event_stage_off.png", s.m_pIcon->frameName()) << i;
            EXPECT_EQ(Vec2(62.0f + 74.0f * i, 424), s.m_pIcon->position());
            EXPECT_EQ(i <= c.stage, s.m_Number.Get_Visible()) << i;
            if (i <= c.stage) { EXPECT_EQ(std::to_string(i + 1), Digits(s.m_Number)); }
            EXPECT_EQ(i < c.stage, s.m_pMark->visible()) << i;
            EXPECT_EQ("mark_check.png", s.m_pMark->frameName());
        }
    }
}

TEST_F(Event_Play_Test, BoostersAreOfferedWhenOwnedOrReached) {
    struct Case {
        const char* name;
        int reached, color, move, special;
        const char* badges[3];   // "" hidden
        const char* numbers[3];  // "" hidden
    };
    // The first two rows sit on either side of the colour booster's limit: 18 hides it and 19
    // offers it. The fourth shows that owning a booster is enough without having reached its
    // stage, and the last that a special booster not owned is still hidden at 419.
    const Case kCases[] = {
        {"stage 18, none owned", 18, 0, 0, 0, {"", "", ""}, {"", "", ""}},
        {"stage 19", 19, 0, 0, 0, {"mark_plus.png", "", ""}, {"", "", ""}},
        {"stage 34", 34, 0, 0, 0, {"mark_plus.png", "mark_plus.png", ""}, {"", "", ""}},
        {"one special owned", 0, 0, 0, 1, {"", "", "mark_count.png"}, {"", "", "1"}},
        {"stage 419, some owned", 419, 3, 12, 0, {"mark_count.png", "mark_count.png", ""}, {"3", "12", ""}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        g_Info.Set_Stage(c.reached);
        g_Info.Set_Item_Color_Count(c.color);
        g_Info.Set_Item_Move_Count(c.move);
        g_Info.Set_Item_Special_Count(c.special);
        // Armed beforehand, so that the check after opening proves the popup clears the flag.
        g_Info.Set_Item_Color_CHK(true);
        Popup_Event_Play* play = Open(1, 1);
        EXPECT_FALSE(g_Info.Get_Item_Color_CHK()) << "opening disarms";
        for (int i = 0; i < 3; ++i) {
            const bool shown = c.badges[i][0] != 0;
            EXPECT_EQ(shown, Shows(play->Get_Booster(i))) << i;
            // The place is checked for hidden boosters too: the slots are fixed at 118, 210 and
            // 302 and do not close up.
            EXPECT_EQ(Vec2(118.0f + 92.0f * i, 158), play->Get_Booster(i)->position());
            if (!shown) continue;
            EXPECT_EQ(c.badges[i], play->Get_Booster_Badge(i)->frameName()) << i;
            // A number goes with the count badge; the plus badge, shown when none is owned, has
            // none.
            EXPECT_EQ(c.numbers[i][0] != 0, play->Get_Booster_Number(i).Get_Visible()) << i;
            if (c.numbers[i][0]) { EXPECT_EQ(c.numbers[i], Digits(play->Get_Booster_Number(i))); }
        }
    }
    EXPECT_EQ(776, Popup_Event_Play::Get_Booster_Unlock(2));
}

TEST_F(Event_Play_Test, AnOwnedBoosterTogglesAndAShopVisitDisarmsIt) {
    // Stage 40 is far enough for the colour and move boosters to be offered, whether owned or not.
    g_Info.Set_Stage(40);
    g_Info.Set_Item_Move_Count(2);
    Popup_Event_Play* play = Open(1, 2);
    // Pressing an owned booster flips its armed flag, and the check mark takes the place of the
    // count while it is armed.
    Press(play->Get_Booster(1));
    EXPECT_TRUE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_check.png", play->Get_Booster_Badge(1)->frameName());
    EXPECT_FALSE(play->Get_Booster_Number(1).Get_Visible());
    Press(play->Get_Booster(1));
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_count.png", play->Get_Booster_Badge(1)->frameName());
    EXPECT_TRUE(play->Get_Booster_Number(1).Get_Visible());
    EXPECT_EQ(2, g_Info.Get_Item_Move_Count()) << "arming spends nothing";

    // Armed, then the colour booster's shop (none owned): back from it, everything is disarmed.
    Press(play->Get_Booster(1));
    ASSERT_TRUE(g_Info.Get_Item_Move_CHK());
    // None of this kind is owned, so the same press opens the shop instead of arming.
    Press(play->Get_Booster(0));
    Popup_Item_Shop* shop = play->Get_Popup_Item_Shop();
    ASSERT_TRUE(shop->Get_Visible());
    EXPECT_EQ(1, shop->Get_Kind());
    EXPECT_FALSE(play->Get_Board()->visible());
    // The popup still counts as visible while its board is hidden behind the shop, so Get_Visible
    // alone does not tell whether the board is on screen.
    EXPECT_TRUE(play->Get_Visible());
    EXPECT_EQ(102, shop->Get_Panel()->localZ());
    // The shop's panel hangs on the scene and not on the board; as a child of the board it would
    // vanish along with it.
    EXPECT_EQ(event, shop->Get_Panel()->parent());
    Press(shop->Get_Close());
    Settle();
    EXPECT_FALSE(shop->Get_Visible());
    EXPECT_TRUE(play->Get_Board()->visible());
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_count.png", play->Get_Booster_Badge(1)->frameName());
}

TEST_F(Event_Play_Test, BuyingInTheShopShowsTheNewCount) {
    g_Info.Set_Stage(40);
    g_Info.Set_Jewel(100);
    Popup_Event_Play* play = Open(1, 1);
    Press(play->Get_Booster(0));
    Popup_Item_Shop* shop = play->Get_Popup_Item_Shop();
    Press(shop->Get_Buy(0));
    Settle();
    EXPECT_EQ(1, g_Info.Get_Item_Color_Count());
    // The exact price is left open; what matters is that jewels were spent.
    EXPECT_LT(g_Info.Get_Jewel(), 100);
    // No close button was pressed: a purchase closes the shop by itself and brings the board back
    // with fresh badges.
    EXPECT_TRUE(play->Get_Board()->visible());
    EXPECT_EQ("mark_count.png", play->Get_Booster_Badge(0)->frameName());
    EXPECT_EQ("1", Digits(play->Get_Booster_Number(0)));
}

TEST_F(Event_Play_Test, StartWithAHeartFadesToTheStageOnce) {
    g_Info.Set_Item_Color_Count(1);
    g_Info.Set_Stage(40);
    Popup_Event_Play* play = Open(3, 2);
    Press(play->Get_Booster(0));
    g_Info.Set_Event_Stage(0);  // the popup plays its own stage, whatever the map stood at
    // The baseline is taken after the set-up and the arming, so only what Start causes is counted.
    const int saves = Saves();
    audio().clearEvents();
    Press(play->Get_Start());
    // The second press and the back key arrive after the start is already under way and must
    // change nothing: one save and one music stop are expected below.
    Press(play->Get_Start());
    back();
    EXPECT_EQ(2, g_Info.Get_Event_Stage());
    EXPECT_TRUE(g_Info.Get_Event_Play());
    // The booster stays armed and its count untouched, because the popup merely passes the choice
    // on.
    EXPECT_TRUE(g_Info.Get_Item_Color_CHK()) << "the board spends it";
    EXPECT_EQ(1, g_Info.Get_Item_Color_Count());
    EXPECT_EQ(5, g_Info.Get_Heart()) << "the stage scene spends the heart";
    EXPECT_EQ(saves + 1, Saves());
    int stops = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& ev : audio().events()) stops += ev.op == "stopMusic";
    EXPECT_EQ(1, stops);
    ASSERT_TRUE(Arrives_At("Scene_Stage", 0.5));
    // Event 3, stage index 2: the stage scene reads map file 13.
    EXPECT_EQ(12, CResource::Get_Event_Map_Index(g_Info.Get_Cafe(), g_Info.Get_Event_Stage()));
}

TEST_F(Event_Play_Test, StartWithoutAHeartOpensTheHeartsPopupInstead) {
    g_Info.Set_Item_Color_Count(1);
    g_Info.Set_Stage(40);
    Popup_Event_Play* play = Open(1, 3, 0);
    Press(play->Get_Booster(0));
    const int saves = Saves();
    Press(play->Get_Start());
    Settle();
    // Without a heart Start must leave no trace of a begun stage: nothing is saved and the play
    // flag stays off.
    EXPECT_EQ(saves, Saves());
    EXPECT_EQ(3, g_Info.Get_Event_Stage());
    EXPECT_FALSE(g_Info.Get_Event_Play());
    EXPECT_TRUE(g_Info.Get_Item_Color_CHK());
    EXPECT_EQ(1, g_Info.Get_Item_Color_Count());
    EXPECT_FALSE(play->Get_Visible());
    Popup_Heart* heart = event->Get_Popup_Heart();
    ASSERT_TRUE(heart->Get_Visible());
    EXPECT_EQ(Popup_Heart::TYPE_EMPTY, heart->Get_Type());
    EXPECT_EQ("Scene_Event", sceneName());

    // Closing the hearts popup leads back to the map, not to the entry popup, so map input returns
    // and the dimmer goes.
    Press(heart->Get_Close());
    Settle();
    EXPECT_FALSE(heart->Get_Visible());
    EXPECT_FALSE(play->Get_Visible());
    EXPECT_TRUE(event->Get_Map_Input());
    EXPECT_FALSE(event->Get_Dimmer()->visible());
}

TEST_F(Event_Play_Test, StartWithUnlimitedHeartsNeedsNoHeart) {
    g_Info.Set_Stage(40);
    Popup_Event_Play* play = Open(1, 3, 0);
    // Set after the popup has opened with no hearts, so Start must look at the current state when
    // it is pressed and not at what held on opening.
    g_Info.Save_HI(3600);
    Press(play->Get_Start());
    EXPECT_FALSE(event->Get_Popup_Heart()->Get_Visible());
    EXPECT_TRUE(g_Info.Get_Event_Play());
    ASSERT_TRUE(Arrives_At("Scene_Stage", 0.5));
}

TEST_F(Event_Play_Test, TheCloseButtonClosesTheShopFirst) {
    g_Info.Set_Stage(40);
    Popup_Event_Play* play = Open(1, 1);
    Press(play->Get_Booster(2 - 1));
    ASSERT_TRUE(play->Get_Popup_Item_Shop()->Get_Visible());
    // Called directly because the popup's own button is on the board, which is hidden while the
    // shop is open. The first call closes the shop alone; the press further down then closes the
    // popup.
    play->Callback_Close(nullptr);
    // No time is stepped in between: Get_Visible turns false as soon as closing begins, not when
    // the animation ends.
    EXPECT_FALSE(play->Get_Popup_Item_Shop()->Get_Visible());
    EXPECT_TRUE(play->Get_Visible());
    Press(play->Get_Close());
    EXPECT_FALSE(play->Get_Visible());
    Settle();
    EXPECT_TRUE(event->Get_Map_Input());
    EXPECT_EQ(1, g_Info.Get_Event_Stage());
}

// Closed by itself with its shop, and then the shop's quick offer, over it: all of it goes.
TEST_F(Event_Play_Test, ClosingItClosesWhatItOpened) {
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        // Both passes share the global state, so it is reset before the stage and the jewels are
        // set; otherwise the first pass would leak into the second.
        g_Info = Info();
        g_Info.Set_Stage(40);
        // With no jewels a press on buy opens the quick offer over the shop; the other pass has
        // 100 and does not press buy.
        g_Info.Set_Jewel(quick ? 0 : 100);
        Popup_Event_Play* play = Open(1, 1);
        Popup_Item_Shop* shop = play->Get_Popup_Item_Shop();
        Press(play->Get_Booster(0));
        if (quick) Press(shop->Get_Buy(0));
        ASSERT_EQ(quick, Shows(shop->Get_Popup_Jewel_Quick()->Get_Panel()));
        // Bypasses the close button, which would close the shop first, so the popup itself has to
        // take down whatever it opened.
        play->Set_Visible(false, 0);
        Settle();
        EXPECT_FALSE(play->Get_Visible());
        EXPECT_FALSE(Shows(shop->Get_Panel()));
        EXPECT_FALSE(Shows(shop->Get_Popup_Jewel_Quick()->Get_Panel()));
        // The jewel bar is put away by shrinking, so its scale is checked instead of its
        // visibility.
        EXPECT_FLOAT_EQ(0, shop->Get_Jewel_Bar()->scale());
        EXPECT_FALSE(Shows(play->Get_Board()));
        // Input and menu must both come back, or the map would stay on screen without reacting.
        EXPECT_TRUE(event->Get_Map_Input());
        EXPECT_TRUE(event->Get_Menu()->isEnabled());
    }
}

}  // namespace
}  // namespace event_test
