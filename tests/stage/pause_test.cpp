// The pause popup and the clear celebration: what they hide and bring back, the settings they
// write, giving a stage up, and the hand-off to the end bonus.
#include <gtest/gtest.h>

#include "Stage_Fixture.h"
#include "Stage_UI.h"

namespace stage_test {
namespace {

// Covers the two popups that interrupt a stage: the pause popup, opened by the back key, and the
// celebration after a win. Opening either dims the stage and hides the bottom bar, and leaving it
// must undo the dimming exactly once, which the hide and show counters check. Pausing also stops
// the run and the music until the popup closes, while giving up stops the board for good and leads
// to the failed result or the event scene. The celebration goes through banner, jump and dance,
// and the board may enter its bonus state only after the jump.
class Pause_Test : public Stage_Test {
protected:
    Popup_Pause& Open() {
        back();  // the back key opens it through the pause button's handler
        step(1, 10);
        return scene().pause;
    }
};

TEST_F(Pause_Test, ATouchClosesItOnlyAfterTheGuard) {
    Run_Scene();
    Start_Play();
    const int hides = scene().hides;
    Popup_Pause& p = Open();
    ASSERT_TRUE(p.Get_Visible());
    EXPECT_EQ(hides + 1, scene().hides);
    EXPECT_EQ(1, scene().ui_bottom_hides);
    EXPECT_EQ(1, Music_Ops("pause"));
    EXPECT_FALSE(scene().run);
    // At 0.2 s the tap falls inside the guard and is ignored; the 0.4 s that follow bring the
    // total to about 0.6 s, past it, and the same tap closes the popup.
    stepSeconds(0.2);
    tap(eng::Vec2(240, 650));
    EXPECT_TRUE(p.Get_Visible());
    stepSeconds(0.4);
    Clear_Sounds();
    tap(eng::Vec2(240, 650));
    EXPECT_FALSE(p.Get_Visible());
    EXPECT_EQ(1, Sounds("SOUND_BUTTON.wav"));
    EXPECT_EQ(1, Music_Ops("resume"));
    EXPECT_EQ(scene().hides, scene().shows);
    EXPECT_EQ(1, scene().ui_bottom_shows);
    EXPECT_TRUE(scene().run);
    EXPECT_EQ(0, scene().board.Get_Touch_Slot() ? 1 : 0) << "the board never saw those touches";
}

TEST_F(Pause_Test, TheBackKeyClosesItInsideTheGuard) {
    Run_Scene();
    Start_Play();
    Popup_Pause& p = Open();
    // Much less time than the 0.2 s at which a touch is still ignored, so the key is shown to
    // bypass the guard.
    step(2, 10);
    back();
    step(1, 10);
    EXPECT_FALSE(p.Get_Visible());
    EXPECT_EQ(scene().hides, scene().shows);
    // Closing again, or a touch, does nothing.
    p.Set_Visible(false);
    // A second un-dimming would push shows one above hides, so equal counters prove that the
    // repeated close did nothing.
    EXPECT_EQ(scene().hides, scene().shows);
}

TEST_F(Pause_Test, TogglesWriteTheSettingsFile) {
    Run_Scene();
    Start_Play();
    // Both settings start switched on, so the presses below have a known order: music off, sound
    // off, music on, music off.
    g_Info.Get_Option()->Set_Volume_Music(1);
    g_Info.Get_Option()->Set_Volume_Sound(1);
    Popup_Pause& p = Open();
    EXPECT_EQ("icon_music.png", p.Get_Music_Icon()->frameName());
    EXPECT_EQ("icon_sound.png", p.Get_Sound_Icon()->frameName());
    Press(p.Get_Music());
    EXPECT_TRUE(p.Get_Visible());
    EXPECT_EQ("icon_music_off.png", p.Get_Music_Icon()->frameName());
    // The length is given because the text holds zero bytes, where a plain literal would end.
    // Across the three checks the fifth byte follows the music setting and the sixth the sound: 0
    // 1, then 0 0, then 1 0.
    EXPECT_EQ(std::string("\x0d\x00\x00\x00\x00\x01", 6), File_Bytes("Option.txt"));
    Press(p.Get_Sound());
    EXPECT_EQ(std::string("\x0d\x00\x00\x00\x00\x00", 6), File_Bytes("Option.txt"));
    Press(p.Get_Music());
    EXPECT_EQ(std::string("\x0d\x00\x00\x00\x01\x00", 6), File_Bytes("Option.txt"));
    Press(p.Get_Music());
    back();
    step(1, 10);
    EXPECT_FALSE(p.Get_Visible());
    // Both settings are off at this point, so a popup that reset its icons to the on pictures when
    // opened would fail here.
    Open();
    EXPECT_EQ("icon_music_off.png", p.Get_Music_Icon()->frameName()) << "reopened from the settings";
    EXPECT_EQ("icon_sound_off.png", p.Get_Sound_Icon()->frameName());
}

TEST_F(Pause_Test, ExitStopsTheBoardAndOpensTheFailedResult) {
    Run_Scene();
    Start_Play();
    g_MUSIC_TYPE = 2;
    Popup_Pause& p = Open();
    // Waits out the touch guard, as a press on the exit button might otherwise be ignored.
    stepSeconds(0.6);
    Clear_Sounds();
    // Two presses in a row must give up the stage once: one music stop and one lose sound are
    // counted below.
    Double_Press(p.Get_Exit());
    EXPECT_FALSE(p.Get_Visible());
    EXPECT_EQ(GAME_RESULT_TYPE_EXIT, g_Info.Get_Result_Last());
    EXPECT_EQ(0, g_MUSIC_TYPE);
    EXPECT_EQ(1, Music_Ops("stopMusic"));
    ASSERT_TRUE(scene().result_fail.Get_Visible());
    EXPECT_EQ(g_TEXT.Get_Text(32), scene().result_fail.Get_Caption()->text());
    EXPECT_EQ(1, Sounds("SOUND_STAGE_LOSE.wav"));
    // The board is stopped for good: no swap, no turn.
    EXPECT_EQ(0, scene().board.Get_Run());
    EXPECT_FALSE(scene().run);
    // A running board would return the slot under the finger; null means that no swap can begin.
    EXPECT_EQ(nullptr, scene().board.Touch_Down(Cell_Point(2, 2)));
    const int moves = scene().Get_Moves();
    stepSeconds(1);
    EXPECT_EQ(moves, scene().Get_Moves());
    EXPECT_TRUE(scene().Board_Host::UI().empty()) << "no end state from a given-up board";
}

TEST_F(Pause_Test, ExitInEventPlayResetsTheChain) {
    Run_Scene();
    g_Info.Set_Event_Play(true);
    g_Info.Set_Event_Stage(4);
    Start_Play();
    Popup_Pause& p = Open();
    stepSeconds(0.6);
    Press(p.Get_Exit());
    EXPECT_EQ(GAME_RESULT_TYPE_EXIT, g_Info.Get_Result_Last());
    // Read before the scene change is run, so the reset is known to be in storage even if the game
    // is closed during the fade.
    Info saved;
    saved.Load_Event();
    EXPECT_EQ(0, saved.Get_Event_Stage()) << "written before the fade";
    EXPECT_FALSE(scene().result_fail.Get_Visible());
    EXPECT_EQ(0, scene().board.Get_Run());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Event"; }, 2));
}

// ---------------------------------------------------------------- clear celebration

class Celebration_Test : public Stage_Test {};

TEST_F(Celebration_Test, TheBonusStartsOnlyAfterTheBannerAndTheJump) {
    Run_Scene(200);
    Start_Play();
    Popup_Success& s = scene().success;
    Clear_Sounds();
    // Starting values for the dimming counters: the celebration may add one hide, and later one
    // show.
    const int hides = scene().hides, shows = scene().shows;
    scene().board.Set_State(STAGE_STATE_SUCCESS);
    stepSeconds(0.8);
    ASSERT_TRUE(s.Get_Visible());
    EXPECT_EQ(1, Sounds("SOUND_STAGE_CLEAR.wav"));
    EXPECT_EQ(hides + 1, scene().hides);
    EXPECT_EQ(1, scene().ui_bottom_hides);
    EXPECT_NE(std::string::npos, s.Get_Character()->describe().find("vupjack_elements"));
    // "clearanim" lasts 2 s, "jump" 1 s.
    stepSeconds(1.9);
    EXPECT_TRUE(s.Get_Visible());
    EXPECT_EQ(STAGE_STATE_SUCCESS, scene().board.Get_State());
    stepSeconds(0.2);
    EXPECT_FALSE(s.Get_Visible());
    EXPECT_EQ(shows + 1, scene().shows) << "the banner's end lifts the dimming";
    EXPECT_EQ(STAGE_STATE_SUCCESS, scene().board.Get_State()) << "not before the jump";
    EXPECT_TRUE(Shows(s.Get_Character()));
    EXPECT_EQ(1, Music_Ops("music", "MUSIC_DANCE.mp3"));
    EXPECT_GT(0, scene().board.Get_Sound_Time_Dance());
    stepSeconds(0.8);
    EXPECT_EQ(STAGE_STATE_SUCCESS, scene().board.Get_State());
    ASSERT_TRUE(runUntil([&] { return scene().board.Get_State() != STAGE_STATE_SUCCESS; }, 0.4));
    EXPECT_EQ(STAGE_STATE_BONUS_BOMB, scene().board.Get_State());
    EXPECT_EQ("dance", s.Get_Character()->animationName(0));
    // Dance loops change nothing; the final hide stops the music without a second un-dim.
    stepSeconds(3);
    EXPECT_EQ(shows + 1, scene().shows);
    Clear_Sounds();
    // The banner's end has already lifted the dimming, so this hide may only stop the music and
    // remove the character; another show would unbalance the counters.
    s.Set_Visible(false);
    EXPECT_EQ(1, Music_Ops("stopMusic"));
    EXPECT_EQ(shows + 1, scene().shows);
    EXPECT_FALSE(Shows(s.Get_Character()));
}

TEST_F(Celebration_Test, CharacterByChapter) {
    struct Case {
        bool event;
        int32_t stage;
        const char* name;
    };
    // The character changes every 60 stages, counted from 0: 59 / 60 = 0 is still the first, 60 /
    // 60 = 1 the second, 179 / 60 = 2 and 180 / 60 = 3. A stage of -1 falls back to the first
    // character. The event flag overrides the chapter, since stage 3 would otherwise give the
    // first one too.
    const Case kCases[] = {{false, 0, "hana_elements"},      {false, 59, "hana_elements"},     {false, 60, "vupbill_elements"},
                           {false, 179, "vupgirl_elements"}, {false, 180, "vupjack_elements"}, {false, 239, "vupjack_elements"},
                           {false, 299, "vuppet_elements"},  {false, 300, "vupson_elements"},  {false, 360, "vupkong_elements"},
                           {false, 419, "vupkong_elements"}, {true, 3, "skell_elements"},      {false, -1, "hana_elements"}};
    // The names are C strings, so their text is compared and not their addresses. The function is
    // static and needs no running scene.
    for (const Case& c : kCases) EXPECT_STREQ(c.name, Stage_UI::Character_Name(c.event, c.stage)) << c.stage;
}

}  // namespace
}  // namespace stage_test
