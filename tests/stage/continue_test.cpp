// The continue offer over a failed stage: what it charges, what it gives back, and where
// declining leads.
#include <gtest/gtest.h>

#include "Stage_Fixture.h"

namespace stage_test {
namespace {

// Puts the stage scene through a loss and checks the offer that follows, by pressing its buttons
// and reading jewels, moves, board state and result popups. A test starts play, Fail_Stage forces
// the loss and waits until the offer can be pressed, and then the test accepts or declines.
// Accepting takes jewels and hands the board back to play; declining leads to the failed result,
// or to the event scene in event play. The scene's hide and show counters run through it all and
// must balance once the dimming is over. Jewels have to be set before the continue press, which is
// when the price is taken.
class Continue_Test : public Stage_Test {
protected:
    // Play runs, then the stage runs out of moves and the offer has slid in.
    Popup_Fail& Fail_Stage() {
        // The wait is 0.75 s for the offer to appear plus 0.8 s for its panel to come to rest; a
        // press made sooner would aim at a button still on the move.
        scene().board.Set_State(STAGE_STATE_FAIL);
        stepSeconds(0.75 + 0.8);
        return scene().fail;
    }
    // Reads the save into a fresh Info, so a charge made in g_Info but not written out shows up as
    // a difference.
    int32_t Saved_Jewels() {
        Info saved;
        saved.Load();
        return saved.Get_Jewel();
    }
};

TEST_F(Continue_Test, ItSlidesInOverTheDimmedStage) {
    Run_Scene();
    Start_Play();
    const int hides = scene().hides, shows = scene().shows;
    scene().board.Set_State(STAGE_STATE_FAIL);
    // 0.7 s is just short of the 0.75 s delay and the next 0.1 s passes it, so the two checks
    // close in on the moment from both sides.
    stepSeconds(0.7);
    EXPECT_FALSE(scene().fail.Get_Visible()) << "0.75 s after the failure";
    stepSeconds(0.1);
    Popup_Fail& f = scene().fail;
    ASSERT_TRUE(f.Get_Visible());
    EXPECT_EQ(hides + 1, scene().hides);
    EXPECT_EQ(1, scene().ui_bottom_hides);
    stepSeconds(0.8);
    EXPECT_EQ(eng::Vec2(240, 400), f.Get_Panel()->position());
    EXPECT_TRUE(Shows(f.Get_Jewel_Bar()));
    EXPECT_EQ("mark_jewel_9.png", f.Get_Price_Mark()->frameName());
    EXPECT_FALSE(Shows(f.Get_Sale_Mark()));
    EXPECT_EQ(shows, scene().shows);
}

TEST_F(Continue_Test, NineThenSixAndBackToPlayWithFiveMoves) {
    g_Info.Set_Jewel(20);
    Run_Scene();
    Start_Play();
    // Three moves left tells the two rules apart: setting gives 5, adding would give 8.
    scene().Board_Host::Set_Moves(3, false);
    Popup_Fail& f = Fail_Stage();
    Clear_Sounds();
    Press(f.Get_Continue());
    EXPECT_EQ(11, g_Info.Get_Jewel());
    EXPECT_EQ(11, Saved_Jewels());
    EXPECT_EQ(5, scene().Get_Moves()) << "set to 5, not raised by 5";
    EXPECT_EQ(1, Sounds("SOUND_BUY.wav"));
    EXPECT_EQ(1, g_Info.Get_Sale_Continue());
    stepSeconds(0.4);
    EXPECT_FALSE(f.Get_Visible());
    EXPECT_EQ(STAGE_STATE_PLAY, scene().board.Get_State());
    EXPECT_EQ(1, scene().board.Get_Run());
    EXPECT_TRUE(scene().run);
    EXPECT_EQ(2, g_MUSIC_TYPE);
    EXPECT_EQ(1, scene().ui_bottom_shows);
    EXPECT_EQ(scene().hides, scene().shows);

    // The second failure of the same play offers the discount.
    g_MUSIC_TYPE = 0;
    Fail_Stage();
    EXPECT_EQ("mark_jewel_6.png", f.Get_Price_Mark()->frameName());
    ASSERT_NE(nullptr, f.Get_Sale_Mark());
    EXPECT_TRUE(Shows(f.Get_Sale_Mark()));
    // The first continue cost 9 (20 - 9 = 11), this one costs the discounted 6, so 11 - 6 = 5
    // remain.
    Press(f.Get_Continue());
    EXPECT_EQ(5, g_Info.Get_Jewel());
    stepSeconds(0.4);
    EXPECT_EQ(1, Music_Ops("music", "MUSIC_PLAY.mp3"));
}

TEST_F(Continue_Test, ADoubleTapChargesOnce) {
    g_Info.Set_Jewel(30);
    Run_Scene();
    Start_Play();
    Popup_Fail& f = Fail_Stage();
    // Both points are worked out while the panel rests, because they are tapped again later, when
    // it is sliding and its buttons have moved.
    const eng::Vec2 cont = f.Get_Continue()->parent()->toWorldSpace(f.Get_Continue()->position());
    const eng::Vec2 close = f.Get_Close()->parent()->toWorldSpace(f.Get_Close()->position());
    tap(cont);
    tap(cont);
    step(12, 10);
    ASSERT_TRUE(f.Get_Closing()) << "the first press has acted";
    // During the slide away: the back key, the close button and continue again.
    back();
    step(1, 10);
    tap(close);
    step(12, 10);
    tap(cont);
    step(12, 10);
    stepSeconds(1);
    // One charge leaves 30 - 9 = 21; a second one would leave 12 at the full price or 15 at the
    // discount.
    EXPECT_EQ(21, g_Info.Get_Jewel());
    EXPECT_EQ(STAGE_STATE_PLAY, scene().board.Get_State());
    EXPECT_FALSE(scene().result_fail.Get_Visible());
    EXPECT_FALSE(scene().pause.Get_Visible());
    // A decline records GAME_RESULT_TYPE_FAIL, so NONE shows that the late close tap and back key
    // did not count as one.
    EXPECT_EQ(GAME_RESULT_TYPE_NONE, g_Info.Get_Result_Last());
    EXPECT_EQ(scene().hides, scene().shows);
}

TEST_F(Continue_Test, ContinueDuringTheDeclineSlideChargesNothing) {
    g_Info.Set_Jewel(30);
    Run_Scene();
    Start_Play();
    Popup_Fail& f = Fail_Stage();
    Press(f.Get_Close());
    ASSERT_TRUE(f.Get_Closing());
    // Called directly, since a tap could miss the sliding button and prove nothing about the
    // handler. 30 jewels cover the price of 9, so lack of jewels cannot be the reason for the
    // refusal.
    f.Callback_Continue(f.Get_Continue());
    stepSeconds(1);
    EXPECT_EQ(30, g_Info.Get_Jewel());
    EXPECT_TRUE(scene().result_fail.Get_Visible());
    EXPECT_NE(STAGE_STATE_PLAY, scene().board.Get_State());
}

TEST_F(Continue_Test, TooFewJewelsOpenTheQuickOfferAndTheBackKeyClosesOnlyIt) {
    g_Info.Set_Jewel(8);
    Run_Scene();
    Start_Play();
    Popup_Fail& f = Fail_Stage();
    Press(f.Get_Continue());
    Popup_Jewel_Quick* quick = f.Get_Popup_Jewel_Quick();
    EXPECT_TRUE(quick->Get_Visible());
    EXPECT_FALSE(Shows(f.Get_Panel()));
    EXPECT_TRUE(f.Get_Visible()) << "the back key must still find the offer";
    EXPECT_EQ(8, g_Info.Get_Jewel());
    back();
    step(1, 10);
    EXPECT_FALSE(quick->Get_Visible());
    EXPECT_TRUE(Shows(f.Get_Panel()));
    EXPECT_FALSE(scene().result_fail.Get_Visible());
    // Jewels bought meanwhile: the continue goes through.
    g_Info.Set_Jewel(9);
    // Exactly 9 is enough, and the price is still the first one because the refused press did not
    // count as a continue: 9 - 9 = 0.
    Press(f.Get_Continue());
    EXPECT_EQ(0, g_Info.Get_Jewel());
    EXPECT_EQ(5, scene().Get_Moves());
}

TEST_F(Continue_Test, DecliningOpensTheFailedResultOnce) {
    Run_Scene();
    Start_Play();
    Popup_Fail& f = Fail_Stage();
    Clear_Sounds();
    Press(f.Get_Close());
    // The back key is a second way to decline, sent while the first is under way; the single lose
    // sound below shows that the result opened once.
    back();
    step(1, 10);
    stepSeconds(0.5);
    EXPECT_FALSE(Shows(f.Get_Panel()));
    EXPECT_EQ(GAME_RESULT_TYPE_FAIL, g_Info.Get_Result_Last());
    ASSERT_TRUE(scene().result_fail.Get_Visible());
    EXPECT_EQ(g_TEXT.Get_Text(31), scene().result_fail.Get_Caption()->text());
    EXPECT_EQ(1, Sounds("SOUND_STAGE_LOSE.wav"));
    EXPECT_EQ(scene().hides, scene().shows);
    EXPECT_EQ(1, scene().ui_top_hides);
}

TEST_F(Continue_Test, DecliningInEventPlayGoesBackToTheEventScene) {
    Run_Scene();
    g_Info.Set_Event_Play(true);
    g_Info.Set_Event_Stage(3);
    Start_Play();
    Popup_Fail& f = Fail_Stage();
    Press(f.Get_Close());
    stepSeconds(0.4);
    EXPECT_EQ(GAME_RESULT_TYPE_FAIL, g_Info.Get_Result_Last());
    EXPECT_FALSE(scene().result_fail.Get_Visible());
    // Load_Event reads the event data back from storage, so the 0 is the saved chain, whatever
    // g_Info holds.
    Info saved;
    saved.Load_Event();
    EXPECT_EQ(0, saved.Get_Event_Stage());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Event"; }, 2));
}

}  // namespace
}  // namespace stage_test
