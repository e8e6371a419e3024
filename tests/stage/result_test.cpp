// The two result popups: stars, leaving for the world map, retry and its hearts, boosters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Stage_Fixture.h"

namespace stage_test {
namespace {

// Shows the won and failed result popups on a running stage and checks where each way out of them
// leads. A test puts what the popup depends on (result, stars, hearts, booster counts) into
// g_Info, shows the popup, steps past its entrance, then presses buttons, sends the back key or
// calls the callbacks directly. The outcome is read from g_Info, from visible nodes, from counted
// sounds and from seen_, the list of scenes entered after Watch_Scenes(). Tests that loop over
// cases end each pass with Restart(), so one case's popup state does not reach the next.
class Result_Test : public Stage_Test {
protected:
    // The result is stored before the popup is shown because the popup picks its caption from it.
    // The 0.6 s lets the popup come in before a test presses anything.
    void Open_Fail(int32_t result) {
        g_Info.Set_Result_Last(result);
        scene().result_fail.Set_Visible(true);
        stepSeconds(0.6);
    }
    // Scene changes seen from now on, by the type of the new scene's layer.
    void Watch_Scenes() {
        seen_.clear();
        // A scene without a child is recorded as an empty string instead of being skipped, so an
        // unexpected one still makes the list comparisons fail.
        eng::rt().setSceneObserver(
            [this](eng::Scene* sc) { seen_.push_back(sc->children().empty() ? "" : sc->children().front()->typeName()); });
    }
    // The observer captures this test object, so it has to be removed before the object goes.
    // Doing it ahead of the base teardown also keeps scene changes made there out of seen_.
    void TearDown() override {
        eng::rt().setSceneObserver(nullptr);
        Stage_Test::TearDown();
    }
    // Kept in order and with repeats, so that leaving twice for the same scene differs from
    // leaving once.
    std::vector<std::string> seen_;
};

TEST_F(Result_Test, WonStarsPopOneByOneAfterThePopIn) {
    for (int stars = 0; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        Run_Scene(190);
        g_Info.Set_Rank_Last(static_cast<uint8_t>(stars));
        g_Info.Set_Score_Last(2345);
        Popup_Result_Success& r = scene().result_success;
        // Clearing here ties the counts below to this one showing. The win sound is checked before
        // any frame is stepped, so it has to start inside Set_Visible itself.
        Clear_Sounds();
        r.Set_Visible(true);
        EXPECT_EQ(1, Sounds("SOUND_STAGE_WIN.wav"));
        EXPECT_EQ(1, scene().ui_top_hides);
        EXPECT_EQ("stageclear", r.Get_Character()->animationName(0));
        EXPECT_NE(std::string::npos, r.Get_Character()->describe().find("vupjack_elements")) << "chapter 3";
        stepSeconds(1.5);
        EXPECT_FLOAT_EQ(1, r.Get_Panel()->scale());
        EXPECT_TRUE(r.Get_Popup_Rank()->Get_Visible()) << "the strip shows as the stars start";
        // Each star ends its shrink 0.65 s after its own start (0.3 s apart).
        for (int i = 0; i < 3; ++i) {
            // The samples sit just around each star's end, measured from the stars' start: 0.62
            // and 0.66 s around 0.65, then 0.92 and 0.96 around 0.95, then 1.22 and 1.26 around
            // 1.25.
            stepSeconds(i == 0 ? 0.62 : 0.26);
            // With two stars the counts run 0 then 1, 1 then 2, and 2 then 2: the third place
            // passes silently.
            EXPECT_EQ(i < stars ? i : stars, Sounds("SOUND_RESULT_STAR.wav")) << "before star " << i;
            stepSeconds(0.04);
            EXPECT_EQ(i < stars ? i + 1 : stars, Sounds("SOUND_RESULT_STAR.wav")) << "after star " << i;
        }
        stepSeconds(1);
        int shown = 0;
        // Icons are counted by visibility, not by existence, so a star that was made but not
        // earned does not count.
        for (eng::Node* star : test::Find_All(r.Get_Panel(), "frame:icon_star.png")) shown += Shows(star) ? 1 : 0;
        EXPECT_EQ(stars, shown);
        Restart();
    }
}

TEST_F(Result_Test, NextAndCloseBothLeaveOnceForTheWorldMap) {
    for (bool next : {true, false}) {
        Run_Scene(20);
        g_Info.Set_Rank_Last(2);
        // The flag starts at the opposite of what the button should leave: Next turns it true and
        // Close turns it false, so a press that wrote nothing would fail the check.
        g_Info.Set_On_Popup_Play(!next);
        Popup_Result_Success& r = scene().result_success;
        r.Set_Visible(true);
        stepSeconds(2);
        Watch_Scenes();
        Press(next ? r.Get_Next() : r.Get_Close());
        EXPECT_EQ(next, g_Info.Get_On_Popup_Play());
        EXPECT_FALSE(r.Get_Visible());
        EXPECT_TRUE(r.Get_Leaving());
        // Everything after the first press changes nothing.
        r.Callback_Next(nullptr);
        // After Next, this late Close would turn the flag false if leaving did not block it; after
        // Close, the late Next above would turn it true.
        r.Callback_Close(nullptr);
        r.Set_Visible(false);
        EXPECT_EQ(next, g_Info.Get_On_Popup_Play());
        ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main"; }, 2));
        // Comparing the whole list proves a single departure, where the scene name alone would not
        // show a second one.
        EXPECT_EQ(std::vector<std::string>{"Scene_Main"}, seen_);
        Restart();
    }
}

TEST_F(Result_Test, TheBackKeyClosesTheWonResult) {
    Run_Scene(20);
    scene().result_success.Set_Visible(true);
    stepSeconds(2);
    // Set to true after the popup is up, so the false found below can come only from the back key
    // taking the Close path.
    g_Info.Set_On_Popup_Play(true);
    back();
    step(1, 10);
    EXPECT_FALSE(g_Info.Get_On_Popup_Play());
    EXPECT_TRUE(scene().result_success.Get_Leaving());
}

TEST_F(Result_Test, FailedCaptionByResult) {
    for (int32_t result : {GAME_RESULT_TYPE_FAIL, GAME_RESULT_TYPE_EXIT}) {
        Run_Scene(70);
        Open_Fail(result);
        // A failed play shows text 31 and a play given up shows text 32; the character and its
        // animation are the same for both.
        EXPECT_EQ(g_TEXT.Get_Text(result == GAME_RESULT_TYPE_FAIL ? 31 : 32), scene().result_fail.Get_Caption()->text());
        EXPECT_EQ("stagefail", scene().result_fail.Get_Character()->animationName(0));
        EXPECT_NE(std::string::npos, scene().result_fail.Get_Character()->describe().find("vupbill_elements"));
        Restart();
    }
}

TEST_F(Result_Test, BoosterButtonsByCountAndStageReached) {
    struct Case {
        int32_t reached;
        int32_t counts[3];
        bool shown[3];
        const char* badge[3];  // null: hidden
    };
    // A button shows when the stage reached unlocks it or when the player owns that booster. With
    // nothing owned, 18 shows none and 19 shows the first with a plus; at 5 the second shows just
    // because one is owned.
    const Case kCases[] = {
        {18, {0, 0, 0}, {false, false, false}, {nullptr, nullptr, nullptr}},
        {19, {0, 0, 0}, {true, false, false}, {"mark_plus.png", nullptr, nullptr}},
        {34, {0, 2, 0}, {true, true, false}, {"mark_plus.png", "mark_count.png", nullptr}},
        {419, {1, 0, 3}, {true, true, true}, {"mark_count.png", "mark_plus.png", "mark_count.png"}},
        {5, {0, 1, 0}, {false, true, false}, {nullptr, "mark_count.png", nullptr}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reached);
        Run_Scene(4);
        g_Info.Set_Stage(c.reached);
        g_Info.Set_Item_Color_Count(c.counts[0]);
        g_Info.Set_Item_Move_Count(c.counts[1]);
        g_Info.Set_Item_Special_Count(c.counts[2]);
        // Armed beforehand, so that the check after the popup opens has something to see cleared.
        g_Info.Set_Item_Move_CHK(true);
        Open_Fail(GAME_RESULT_TYPE_FAIL);
        Popup_Result_Fail& r = scene().result_fail;
        EXPECT_FALSE(g_Info.Get_Item_Move_CHK()) << "every show disarms";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.shown[i], Shows(r.Get_Booster(i))) << i;
            if (c.badge[i]) { EXPECT_EQ(c.badge[i], r.Get_Badge(i)->frameName()) << i; }
            EXPECT_EQ(c.counts[i] > 0, r.Get_Booster_Count(i).Get_Visible()) << i;
        }
        Restart();
    }
}

TEST_F(Result_Test, BoostersArmAndTheShopComesBackDisarmed) {
    Run_Scene(40);
    g_Info.Set_Item_Move_Count(2);
    g_Info.Set_Jewel(100);
    Open_Fail(GAME_RESULT_TYPE_FAIL);
    Popup_Result_Fail& r = scene().result_fail;
    Press(r.Get_Booster(1));
    EXPECT_TRUE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_check.png", r.Get_Badge(1)->frameName());
    Press(r.Get_Booster(1));
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_count.png", r.Get_Badge(1)->frameName());
    // Presses toggle, so this third one leaves the booster armed; without it the disarming after
    // the shop could not be seen.
    Press(r.Get_Booster(1));
    ASSERT_TRUE(g_Info.Get_Item_Move_CHK());

    // No colour booster: the shop opens over this popup only; the back key closes only the shop.
    const int hides = scene().hides, shows = scene().shows;
    // These counters are taken before the shop opens and compared after it closes, which shows
    // that the shop leaves the rest of the stage and its music alone.
    const int pauses = Music_Ops("pause");
    Press(r.Get_Booster(0));
    Popup_Item_Shop* shop = r.Get_Popup_Item_Shop();
    ASSERT_TRUE(shop->Get_Visible());
    EXPECT_EQ(1, shop->Get_Kind());
    EXPECT_FALSE(Shows(r.Get_Panel()));
    // Under the item shop the popup hides its panel but still counts as visible. The heart shop
    // differs: there Get_Visible() turns false.
    EXPECT_TRUE(r.Get_Visible());
    back();
    step(1, 10);
    stepSeconds(0.3);
    EXPECT_FALSE(shop->Get_Visible());
    EXPECT_TRUE(Shows(r.Get_Panel()));
    EXPECT_FALSE(r.Get_Leaving());
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK()) << "back from the shop, every booster is disarmed";
    EXPECT_EQ(hides, scene().hides);
    EXPECT_EQ(shows, scene().shows);
    EXPECT_EQ(pauses, Music_Ops("pause")) << "the stage's music goes on";
}

TEST_F(Result_Test, RetryWithAHeartGoesThroughTheRetrySceneOnce) {
    Run_Scene(40);
    g_Info.Set_Heart(3);
    g_Info.Save_Heart(0);  // the refill period runs from now
    g_Info.Set_Item_Move_Count(1);
    Open_Fail(GAME_RESULT_TYPE_FAIL);
    Popup_Result_Fail& r = scene().result_fail;
    Press(r.Get_Booster(1));
    Watch_Scenes();
    // Two quick presses, then both callbacks called directly: four requests to leave, of which the
    // first alone may act.
    Double_Press(r.Get_Retry());
    r.Callback_Close(nullptr);
    r.Callback_Re(nullptr);
    EXPECT_EQ(GAME_RESULT_TYPE_NONE, g_Info.Get_Result_Last());
    EXPECT_TRUE(g_Info.Get_Item_Move_CHK()) << "armed boosters stay armed for the new play";
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage"; }, 1));
    // Long enough for the new stage's fade to end, which is when the entry takes its heart: 3
    // becomes 2.
    stepSeconds(1.5);
    EXPECT_EQ((std::vector<std::string>{"Scene_Restart", "Scene_Stage"}), seen_);
    EXPECT_EQ(2, g_Info.Get_Heart()) << "the new play spends one heart";
}

TEST_F(Result_Test, RetryWithoutHeartsOpensTheHeartShopAndComesBack) {
    Run_Scene(40);
    g_Info.Set_Heart(0);
    g_Info.Set_Jewel(20);
    Open_Fail(GAME_RESULT_TYPE_FAIL);
    Popup_Result_Fail& r = scene().result_fail;
    // Drops the lose sound of the first showing, so the single one counted later belongs to the
    // reopened popup.
    Clear_Sounds();
    Press(r.Get_Retry());
    EXPECT_EQ(1, scene().heart_shops);
    EXPECT_FALSE(r.Get_Visible());
    Popup_Heart& h = scene().heart;
    ASSERT_TRUE(h.Get_Visible());
    EXPECT_EQ(Popup_Heart::TYPE_EMPTY, h.Get_Type());
    stepSeconds(0.6);
    Press(h.Get_Refill());
    EXPECT_EQ(5, g_Info.Get_Heart());
    // The refill takes 9 of the 20 jewels and brings the hearts from 0 to 5.
    EXPECT_EQ(11, g_Info.Get_Jewel());
    if (h.Get_Visible()) { Press(h.Get_Close()); }
    stepSeconds(0.8);
    EXPECT_FALSE(h.Get_Visible());
    ASSERT_TRUE(r.Get_Visible()) << "the heart shop reopens the failed result";
    EXPECT_EQ(1, Sounds("SOUND_STAGE_LOSE.wav"));
    // Going to the heart shop must not count as leaving, or the second press of Retry would be
    // ignored.
    EXPECT_FALSE(r.Get_Leaving());
    // Now the retry goes through.
    stepSeconds(0.6);
    Press(r.Get_Retry());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage"; }, 1));
}

// The failed result and its strip are made while the stage loads; first shown after the heart
// shop was made, they still draw over it, as popups made at their first show do.
TEST_F(Result_Test, TheFailedResultFirstShownDrawsOverTheHeartShopMadeBeforeIt) {
    Run_Scene(40);
    Popup_Heart& h = scene().heart;
    h.Set_Visible(true, Popup_Heart::TYPE_EMPTY);
    stepSeconds(0.6);
    Press(h.Get_Close());
    stepSeconds(0.8);
    Popup_Result_Fail& r = scene().result_fail;
    ASSERT_TRUE(r.Get_Visible()) << "closing the heart shop opens the failed result";
    ASSERT_TRUE(r.Get_Popup_Rank()->Get_Visible());
    // Children sorted this way are in drawing order, so a higher place means drawn on top: heart
    // shop, then failed result, then its strip.
    const std::vector<eng::Node*> order = h.Get_Panel()->parent()->sortedChildren();
    auto place = [&order](const eng::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(place(h.Get_Panel()), place(r.Get_Panel()));
    EXPECT_LT(place(h.Get_Panel()), place(r.Get_Popup_Rank()->Get_Connect_Bar()));
    EXPECT_LT(place(r.Get_Panel()), place(r.Get_Popup_Rank()->Get_Connect_Bar()));
}

TEST_F(Result_Test, UnlimitedHeartsRetryWithNoHeartLeft) {
    Run_Scene(40);
    g_Info.Set_Heart(0);
    // With no heart left, the unlimited time is the one thing that can let this retry through.
    g_Info.Set_Heart_Infinity_Time(600);
    Open_Fail(GAME_RESULT_TYPE_FAIL);
    Press(scene().result_fail.Get_Retry());
    EXPECT_EQ(0, scene().heart_shops);
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage"; }, 1));
}

TEST_F(Result_Test, CloseLeavesForTheMapKeepingTheResult) {
    for (bool event : {false, true}) {
        Run_Scene(40);
        g_Info.Set_Event_Play(event);
        Open_Fail(GAME_RESULT_TYPE_EXIT);
        Watch_Scenes();
        back();
        step(1, 10);
        Press(scene().result_fail.Get_Close());
        // The back key, Close and a late retry come in a row. A retry that got through would reset
        // the last result to none, as the retry test shows, so the EXIT still found proves it was
        // blocked.
        scene().result_fail.Callback_Re(nullptr);
        EXPECT_EQ(GAME_RESULT_TYPE_EXIT, g_Info.Get_Result_Last());
        const char* target = event ? "Scene_Event" : "Scene_Main";
        ASSERT_TRUE(runUntil([&] { return sceneName() == target; }, 2)) << target;
        EXPECT_EQ(std::vector<std::string>{target}, seen_);
        Restart();
    }
}

TEST_F(Result_Test, TheLoginPromptBlanksAndRestoresTheResult) {
    Run_Scene(40);
    Open_Fail(GAME_RESULT_TYPE_FAIL);
    Popup_Result_Fail& r = scene().result_fail;
    scene().facebook.Set_Visible(true);
    // No frame is stepped between the calls and the checks, so the blanking and the restoring
    // happen inside the prompt's Set_Visible.
    EXPECT_FALSE(Shows(r.Get_Panel()));
    EXPECT_FALSE(r.Get_Popup_Rank()->Get_Visible());
    scene().facebook.Set_Visible(false);
    EXPECT_TRUE(Shows(r.Get_Panel()));
    EXPECT_TRUE(r.Get_Popup_Rank()->Get_Visible());
    EXPECT_FALSE(r.Get_Leaving());
}

}  // namespace
}  // namespace stage_test
