// The event map: its road for every event and chain stage, what it opens on entry, taps on the
// road, the back key, the hearts clock, the opponent and the music.
#include <gtest/gtest.h>

#include "Event_Fixture.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/label.h"

namespace event_test {
namespace {

using eng::Vec2;

// Checks the event map from entry to exit: how the road is drawn, which popup entry opens, what
// taps and the back key do, and how the hearts clock, the opponent and the music are set. Most
// tests put a state in place through Enter, act on the road or a popup, call Settle and then
// compare what is shown with what g_Info holds. Tests that need exact times or a raw save file
// create Scene_Event directly and hold a reference to it. Entry uses up the last result, so a test
// that wants a popup on arrival has to supply the result anew.
class Scene_Event_Test : public Event_Test {
protected:
    // Which popup shows: "none", "reward", "play", "fail", "success", "heart".
    static std::string Open_Popup(Scene_Event* e) {
        // Names of open popups are joined with a plus sign, so two at once give a text such as
        // "reward+play". That matches no single expected name, and a popup left open by mistake
        // fails the comparison.
        std::string out;
        auto add = [&](bool on, const char* name) {
            if (on) out += (out.empty() ? "" : "+") + std::string(name);
        };
        add(e->Get_Popup_Event_Reward()->Get_Visible(), "reward");
        add(e->Get_Popup_Event_Play()->Get_Visible(), "play");
        add(e->Get_Popup_Event_Fail()->Get_Visible(), "fail");
        add(e->Get_Popup_Event_Success()->Get_Visible(), "success");
        add(e->Get_Popup_Heart()->Get_Visible(), "heart");
        return out.empty() ? "none" : out;
    }
    // Takes the time from the engine's clock, the one the saved start of a heart period is
    // compared with below.
    static int64_t Now() { return eng::rt().clock().seconds(); }
};

TEST_F(Scene_Event_Test, TheRoadShowsTheChainForEveryEventAndStage) {
    for (int cafe = 1; cafe <= 3; ++cafe) {
        for (int stage = 0; stage <= 5; ++stage) {
            SCOPED_TRACE("event " + std::to_string(cafe) + " stage " + std::to_string(stage));
            // Set beforehand, so that the check after Enter proves that entering the map clears
            // it.
            g_Info.Set_Event_Play(true);
            Scene_Event* e = Enter({cafe, stage, 0, 0, 5});
            ASSERT_NE(nullptr, e);
            EXPECT_FALSE(g_Info.Get_Event_Play());
            for (int i = 0; i < 5; ++i) {
                const Scene_Event::Info_Stage& b = e->Get_Stage_Button(i);
                // For stage 2, buttons 0 to 2 are lit and show their level, 0 and 1 also carry a
                // check mark, and 3 and 4 are off. At stage 5 all five are lit and checked.
                EXPECT_EQ(i <= stage ? "ch_event_btn_stage.png" : "ch_event_btn_stage_off.png", b.m_pButton->frameName());
                EXPECT_EQ(Scene_Event::Get_Stage_Point(i), b.m_pButton->position());
                EXPECT_EQ(i <= stage, b.m_Level.Get_Visible()) << i;
                EXPECT_EQ(i < stage, b.m_pStar[0] != nullptr) << i;
                if (b.m_pStar[0]) { EXPECT_EQ("mark_check.png", b.m_pStar[0]->frameName()); }
            }
            const Scene_Event::CHAR_Info& me = e->Get_Marker(0);
            // Stages 0 to 4 have a button to play next, where the avatar and the glow stand. Stage
            // 5 is a finished chain with no such button, so the photo is null and must not be
            // read.
            if (stage < 5) {
                ASSERT_NE(nullptr, me.m_pPhoto);
                EXPECT_EQ("frame_facebook.png", me.m_pPhoto->frameName());
                EXPECT_EQ(Scene_Event::Get_Stage_Point(stage) + Vec2(0, 55), me.m_pPhoto->position());
                EXPECT_TRUE(e->Get_Stage_Effect()->visible());
                EXPECT_EQ(Scene_Event::Get_Stage_Point(stage) - Vec2(0, 7), e->Get_Stage_Effect()->position());
            } else {
                EXPECT_EQ(nullptr, me.m_pPhoto);
                EXPECT_FALSE(e->Get_Stage_Effect()->visible());
            }
            EXPECT_EQ(nullptr, e->Get_Marker(1).m_pPhoto);
            EXPECT_EQ("stageeff", e->Get_Stage_Effect()->animationName(0));
            EXPECT_EQ(eng::Blend::screen(), e->Get_Stage_Effect()->blend());
            EXPECT_EQ("vupbill", e->Get_Character()->animationName(0));
            EXPECT_EQ(Vec2(405, 370), e->Get_Character()->position());
            EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
            Settle();
        }
    }
}

TEST_F(Scene_Event_Test, TheBannerPlaysItsOpeningOnceThenLoops) {
    Scene_Event* e = Enter({});
    EXPECT_EQ("skell_event1", e->Get_Banner()->animationName(0));
    // The extra 0.1 s carries the clock past the end of the opening, so the change to the second
    // animation has happened.
    stepSeconds(e->Get_Banner()->duration("skell_event1") + 0.1);
    EXPECT_EQ("skell_event2", e->Get_Banner()->animationName(0));
    // Two further lengths show that the second animation repeats and does not fall back to the
    // opening.
    stepSeconds(e->Get_Banner()->duration("skell_event2") * 2);
    EXPECT_EQ("skell_event2", e->Get_Banner()->animationName(0));
}

TEST_F(Scene_Event_Test, EntryOpensWhatTheLastResultCallsFor) {
    struct Case {
        int result, stage;
        const char* popup;
        int play_stage;  // of the stage-entry popup when it opens
    };
    // Result 1 opens the entry popup for the chain stage, or the success popup once that stage is
    // 5. Results 2 and 3 open the fail popup. Result 0 opens nothing below stage 5. play_stage is
    // compared only in the "play" rows.
    const Case kCases[] = {
        {0, 0, "none", 0},
        {0, 3, "none", 0},
        {1, 1, "play", 1},
        {1, 3, "play", 3},
        {1, 4, "play", 4},
        {1, 5, "success", 0},
        {2, 0, "fail", 0},
        {3, 0, "fail", 0},
        // A chain won whose prize was never collected (the app closed on the success popup).
        {0, 5, "success", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("result " + std::to_string(c.result) + " stage " + std::to_string(c.stage));
        // A value other than 0, so that the check below shows that entry resets it.
        g_Info.Set_Finish(1);
        Scene_Event* e = Enter({1, c.stage, 0, c.result, 5});
        EXPECT_EQ(c.popup, Open_Popup(e));
        // The result is used up by the entry; if it stayed, the next visit would open the same
        // popup again.
        EXPECT_EQ(0, g_Info.Get_Result_Last());
        EXPECT_EQ(0, g_Info.Get_Finish());
        if (std::string(c.popup) == "play") {
            EXPECT_EQ(c.play_stage, e->Get_Popup_Event_Play()->Get_Stage());
            EXPECT_FALSE(e->Get_Map_Input());
        }
        if (std::string(c.popup) == "none") { EXPECT_TRUE(e->Get_Map_Input()); }
        Settle();
    }
}

TEST_F(Scene_Event_Test, NothingOpensBeforeTheFadeHasEnded) {
    g_Info.Set_Result_Last(2);
    g_Info.Set_Event_Stage(0);
    // The stage has to be on disk, because creating the map loads the event file.
    g_Info.Save_Event();
    // An empty scene runs first, so that the map has something to fade from.
    eng::rt().runWithScene(eng::create<eng::Scene>());
    step(1, 10);
    eng::Scene* scene = eng::create<eng::Scene>();
    Scene_Event* e = Scene_Event::create();
    scene->addChild(e);
    eng::rt().replaceScene(scene, eng::Transition::fade(1.3f));
    // The fade lasts 1.3 s, so at 1.0 s it is still running. The result must still be 2 here,
    // since it is used up only when the popup opens.
    stepSeconds(1.0);
    EXPECT_EQ("none", Open_Popup(e));
    EXPECT_EQ(2, g_Info.Get_Result_Last());
    ASSERT_TRUE(Arrives_At("Scene_Event"));
    EXPECT_EQ("fail", Open_Popup(e));
}

TEST_F(Scene_Event_Test, OnlyTheStageToPlayNextCanBeTapped) {
    {
        Scene_Event* e = Enter({1, 0, 0, 0, 5});
        // Buttons 1 to 4 lie ahead of the chain stage and must not react; only then is button 0
        // tapped.
        for (int i = 1; i < 5; ++i) Tap_Stage(e, i);
        EXPECT_EQ("none", Open_Popup(e));
        Tap_Stage(e, 0);
        EXPECT_EQ("reward", Open_Popup(e));
        EXPECT_EQ(0, e->Get_Popup_Event_Reward()->Get_Stage());
        // The selection reads 1 for the button at index 0, while the popup's own stage counts from
        // 0.
        EXPECT_EQ(1, e->Get_Select_Stage());
    }
    {
        Scene_Event* e = Enter({2, 3, 0, 0, 5});
        // Stage 1 is already won and stage 4 not yet reached, so both stay silent. Button 3 opens
        // the entry popup directly; the prize preview belongs to the first stage.
        Tap_Stage(e, 1);
        Tap_Stage(e, 4);
        EXPECT_EQ("none", Open_Popup(e));
        Tap_Stage(e, 3);
        EXPECT_EQ("play", Open_Popup(e));
        EXPECT_EQ(3, e->Get_Popup_Event_Play()->Get_Stage());
    }
}

TEST_F(Scene_Event_Test, ATouchThatLeavesTheButtonOpensNothing) {
    Scene_Event* e = Enter({1, 2, 0, 0, 5});
    const Vec2 on = e->Get_Stage_Button(2).m_pButton->position();
    drag(on, on + Vec2(0, 150), 5);
    step(1, 10);
    // -1 means that no stage is selected. The touch went down on the button, but moving 150 away
    // has to drop the selection, or letting go would open a popup.
    EXPECT_EQ(-1, e->Get_Select_Stage());
    EXPECT_EQ("none", Open_Popup(e));
    // Down beside the button, up on it: nothing was selected.
    drag(on + Vec2(0, 150), on, 5);
    step(1, 10);
    EXPECT_EQ("none", Open_Popup(e));
}

TEST_F(Scene_Event_Test, TheMapHidesUnderAPopupAndComesBack) {
    Scene_Event* e = Enter({1, 0, 0, 0, 5});
    Tap_Stage(e, 0);
    Settle();
    EXPECT_FALSE(e->Get_Map_Input());
    EXPECT_FALSE(e->Get_Menu()->isEnabled());
    EXPECT_TRUE(e->Get_Dimmer()->visible());
    EXPECT_EQ(80, e->Get_Dimmer()->opacity());
    // The road is scaled away instead of removed, and the banner and the character slide off to
    // the sides. Their objects stay valid and are checked again at their old places after the
    // popup closes.
    EXPECT_EQ(0, e->Get_Stage_Button(0).m_pButton->scale());
    EXPECT_EQ(0, e->Get_Marker(0).m_pPhoto->scale());
    EXPECT_EQ(0, e->Get_Quit()->scale());
    EXPECT_EQ(Vec2(-200, 0), e->Get_Banner()->position());
    EXPECT_EQ(Vec2(650, 370), e->Get_Character()->position());
    // Taps on the hidden road do nothing.
    Tap_Stage(e, 0);

    // One back press must lead to the bare map, which also shows that the tap just before it
    // opened nothing more.
    back();
    Settle();
    EXPECT_EQ("none", Open_Popup(e));
    EXPECT_TRUE(e->Get_Map_Input());
    EXPECT_TRUE(e->Get_Menu()->isEnabled());
    EXPECT_FALSE(e->Get_Dimmer()->visible());
    EXPECT_EQ(1, e->Get_Stage_Button(0).m_pButton->scale());
    EXPECT_EQ(255, e->Get_Stage_Button(4).m_pButton->opacity());
    EXPECT_EQ(1, e->Get_Marker(0).m_pPhoto->scale());
    EXPECT_EQ(Vec2(0, 0), e->Get_Banner()->position());
    EXPECT_EQ(Vec2(405, 370), e->Get_Character()->position());
    EXPECT_EQ("Scene_Event", sceneName());
}

TEST_F(Scene_Event_Test, TheBackKeyClosesTheTopmostPopupFirst) {
    // Item shop over the stage-entry popup: the shop, then the popup, then the map leaves.
    g_Info.Set_Stage(40);
    // Result 1 with stage 1 puts the entry popup up on arrival, so no tap is needed.
    Scene_Event* e = Enter({1, 1, 0, 1, 5});
    Settle();
    Popup_Event_Play* play = e->Get_Popup_Event_Play();
    Press(play->Get_Booster(0));
    Settle();
    ASSERT_TRUE(play->Get_Popup_Item_Shop()->Get_Visible());
    back();
    Settle();
    EXPECT_FALSE(play->Get_Popup_Item_Shop()->Get_Visible());
    EXPECT_EQ("play", Open_Popup(e));
    back();
    Settle();
    EXPECT_EQ("none", Open_Popup(e));
    back();
    back();  // a second press during the fade
    // Counts the departures begun: two back presses must give 1, or the map would ask for the
    // scene change twice.
    EXPECT_EQ(1, e->Get_Leaving());
    ASSERT_TRUE(Arrives_At("Scene_Main"));
    EXPECT_EQ(1, g_Info.Get_Event_Stage()) << "a chain left half-way goes on next time";

    // Reward preview, fail popup and hearts popup each close on the back key.
    e = Enter({1, 0, 0, 0, 5});
    Tap_Stage(e, 0);
    Settle();
    back();
    Settle();
    EXPECT_EQ("none", Open_Popup(e));

    e = Enter({1, 0, 0, 2, 5});
    Settle();
    back();
    Settle();
    EXPECT_EQ("none", Open_Popup(e));
    EXPECT_EQ("Scene_Event", sceneName());

    e = Enter({1, 0, 0, 0, 2});
    // Opens the hearts popup through its handler, without looking for the button.
    e->Callback_Shop_Heart(nullptr);
    Settle();
    EXPECT_EQ("heart", Open_Popup(e));
    back();
    Settle();
    EXPECT_EQ("none", Open_Popup(e));
    EXPECT_EQ("Scene_Event", sceneName());
}

TEST_F(Scene_Event_Test, TheQuitButtonLeavesForTheWorldMapOnce) {
    Scene_Event* e = Enter({1, 2, 0, 0, 5});
    // The sound log is not cleared here; its length is noted, and the loop below counts only
    // entries added after it.
    const auto sounds_before = audio().events().size();
    Press(e->Get_Quit());
    e->Callback_Quit(nullptr);  // a late second request
    EXPECT_EQ(1, e->Get_Leaving());
    int buttons = 0;
    const auto events = audio().events();
    for (size_t i = sounds_before; i < events.size(); ++i) buttons += events[i].name == "SOUND_BUTTON.wav";
    EXPECT_EQ(1, buttons);
    EXPECT_TRUE(Leaving());
    ASSERT_TRUE(Arrives_At("Scene_Main", 0.5));
    EXPECT_EQ(2, g_Info.Get_Event_Stage());
}

TEST_F(Scene_Event_Test, TheHeartsClockCatchesUpOnEntry) {
    struct Case {
        const char* name;
        int hearts;
        long started_ago;  // seconds; 0 leaves no "HR.txt"
        bool file;
        int hearts_after;
        float heart_time;  // at entry
        long start_after;  // seconds before now of the saved period start; -1 unchanged file
        bool saved;
    };
    // A heart takes 1800 s. After 3700 s with 1 heart, two periods are full: 3 hearts, 100 s into
    // the next and 1700 s to go, with the start moved to 100 s ago. At 4000 s the count stops at 5
    // and the time is 0. A start in the future grants nothing and begins a full period now.
    // Without a file the hearts are filled up.
    const Case kCases[] = {
        {"4000 s ago", 3, 4000, true, 5, 0, 0, true},   {"1000 s ago", 3, 1000, true, 3, 800, 1000, false},
        {"1800 s ago", 4, 1800, true, 5, 0, 0, true},   {"3700 s ago at 1", 1, 3700, true, 3, 1700, 100, true},
        {"no file", 2, 0, false, 5, 0, 0, true},        {"clock set back", 2, -5000, true, 2, 1800, 0, false},
        {"none left", 0, 10, true, 0, 1790, 10, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        test::Write_File(writable() + "HR.txt", "");
        // Each round begins without the file, so the "no file" case does not find the one written
        // by the round before.
        std::remove((writable() + "HR.txt").c_str());
        // Save_Heart takes an offset from now: -1000 stores a start 1000 s in the past, and a
        // positive value one in the future.
        if (c.file) g_Info.Save_Heart(-c.started_ago);
        g_Info.Set_Heart(c.hearts);
        g_Info.Set_Cafe(1);
        g_Info.Set_Event_Stage(0);
        g_Info.Save_Event();
        const int saves = Saves();
        const int64_t now = Now();
        // Created directly and not through Enter, so that no fade runs between reading the clock
        // and the exact comparisons below.
        Scene_Event* e = Scene_Event::create();
        ASSERT_NE(nullptr, e);
        // No scene holds this map, so the test keeps a reference of its own until the checks are
        // done.
        e->retain();
        EXPECT_EQ(c.hearts_after, g_Info.Get_Heart());
        EXPECT_FLOAT_EQ(c.heart_time, e->Get_Heart_Time());
        EXPECT_EQ(now - c.start_after, g_Info.Load_Heart());
        // Saves() goes up only where hearts were granted. "clock set back" rewrites the period
        // start and still leaves this count alone.
        EXPECT_EQ(c.saved ? saves + 1 : saves, Saves());
        e->release();
    }
    // Five hearts leave the clock and the file alone.
    g_Info.Save_Heart(-700);
    g_Info.Set_Heart(5);
    Scene_Event* e = Scene_Event::create();
    e->retain();
    EXPECT_EQ(0, e->Get_Heart_Time());
    EXPECT_EQ(Now() - 700, g_Info.Load_Heart());
    e->release();
}

TEST_F(Scene_Event_Test, TheHeartsClockGivesAHeartWhenItRunsOut) {
    // 1800 - 1790 leaves 10 s until the next heart.
    g_Info.Save_Heart(-1790);
    Scene_Event* e = Enter({1, 0, 0, 0, 4}, 0.3f);
    // 10 s to go at creation; the fade took some of it.
    EXPECT_GT(e->Get_Heart_Time(), 9.0f);
    EXPECT_LT(e->Get_Heart_Time(), 9.8f);
    const int saves = Saves();
    stepSeconds(10.0);
    EXPECT_EQ(5, g_Info.Get_Heart());
    // The fourth heart became the fifth, which is the limit, so the clock stops at 0 and does not
    // begin another period.
    EXPECT_EQ(0, e->Get_Heart_Time());
    EXPECT_EQ(saves + 1, Saves());
    EXPECT_NEAR(static_cast<double>(Now()), static_cast<double>(g_Info.Load_Heart()), 10.0);
    // It stays stopped: a spent heart does not start it again in this visit.
    g_Info.Set_Heart(3);
    stepSeconds(2.0);
    EXPECT_EQ(0, e->Get_Heart_Time());
    EXPECT_EQ(3, g_Info.Get_Heart());

    // At 2 hearts a run-out gives one and starts the next period.
    g_Info.Save_Heart(-1795);
    // 5 s are left at creation. The 6 s step runs past them, so the third heart arrives and a new
    // period of 1800 s is only a moment old.
    e = Enter({1, 0, 0, 0, 2}, 0.3f);
    stepSeconds(6.0);
    EXPECT_EQ(3, g_Info.Get_Heart());
    EXPECT_GT(e->Get_Heart_Time(), 1790.0f);
}

TEST_F(Scene_Event_Test, TheOpponentFollowsTheChainsCompleted) {
    struct Case {
        int wins;
        const char* photo;
        const char* name;
    };
    // The opponents repeat after seven chains: 8 wins give the same one as 1. The rows are out of
    // order, so the choice must depend on the count alone and not on the visit before.
    const Case kCases[] = {{0, "photo_skull.png", "Scluesman"},
                           {1, "photo_vupbill.png", "Vupbill"},
                           {6, "photo_vupkong.png", "Vupkong"},
                           {8, "photo_vupbill.png", "Vupbill"},
                           {3, "photo_vupzack.png", "Vupzack"}};
    for (const Case& c : kCases) {
        EXPECT_STREQ(c.photo, Scene_Event::Get_Opponent_Photo(c.wins));
        EXPECT_STREQ(c.name, Scene_Event::Get_Opponent_Name(c.wins));
        Scene_Event* e = Enter({1, 0, c.wins, 0, 5});
        eng::Node* portrait = test::Find_Node(e, std::string("frame:") + c.photo);
        ASSERT_NE(nullptr, portrait) << c.wins;
        EXPECT_EQ(Vec2(240, 580), portrait->position());
        EXPECT_NE(nullptr, test::Find_Node(e, std::string("text:") + c.name)) << c.wins;
    }
    // A negative count has to wrap into the list as well: -1 gives the same name as 6. In C++ the
    // remainder of -1 is negative, so it could not serve as an index as it stands.
    EXPECT_STREQ("Vupkong", Scene_Event::Get_Opponent_Name(-1));
}

TEST_F(Scene_Event_Test, TheLobbyMusicStartsOnlyWhenItIsNotPlaying) {
    auto music_starts = [&] {
        int n = 0;
        for (const auto& ev : audio().events()) n += ev.op == "music" && ev.name == "MUSIC_LOBBY.mp3";
        return n;
    };
    // Any value but 1 makes the entry start the lobby music, which then sets it to 1. The second
    // entry finds 1 and starts nothing, so the total over the whole log stays at 1.
    g_MUSIC_TYPE = 2;
    Enter({});
    EXPECT_EQ(1, music_starts());
    EXPECT_EQ(1, g_MUSIC_TYPE);
    Enter({});
    EXPECT_EQ(1, music_starts());
}

TEST_F(Scene_Event_Test, TheSignedInPlayerShowsHisPicture) {
    // Answered before Enter, because the marker is built during entry.
    host().Answer("IsFaceBook", 1);
    Scene_Event* e = Enter({1, 2, 0, 0, 5});
    const Scene_Event::CHAR_Info& me = e->Get_Marker(0);
    ASSERT_NE(nullptr, me.m_pPhoto);
    ASSERT_NE(nullptr, me.m_pFrame);
    EXPECT_EQ("frame_photo.png", me.m_pFrame->frameName());
    EXPECT_EQ(Vec2(25, 25), me.m_pFrame->position());
    EXPECT_EQ(Scene_Event::Get_Stage_Point(2) + Vec2(0, 55), me.m_pPhoto->position());
}

TEST_F(Scene_Event_Test, AfterANormalWinTheAvatarStandsOneStageBack) {
    g_Info.Set_New_Stage(true);
    Scene_Event* e = Enter({1, 3, 0, 0, 5});
    // Stage 3 is next, but with the new-stage flag set the photo stands at point 2.
    EXPECT_EQ(Scene_Event::Get_Stage_Point(2) + Vec2(0, 55), e->Get_Marker(0).m_pPhoto->position());
    EXPECT_TRUE(g_Info.Get_New_Stage());
    // The flag is still set, and stage 0 has no stage before it, so the photo must stay at point 0
    // instead of using index -1.
    e = Enter({1, 0, 0, 0, 5});
    EXPECT_EQ(Scene_Event::Get_Stage_Point(0) + Vec2(0, 55), e->Get_Marker(0).m_pPhoto->position());
}

TEST_F(Scene_Event_Test, ACorruptEventFileStillGivesARoad) {
    // Stage 9 and a negative win count straight from the file.
    std::string bytes(12, '\0');
    // The stage is stored from offset 4 and the win count from offset 8. 0xF6 followed by three
    // 0xFF bytes leaves the sign bit set, which makes the win count negative.
    bytes[4] = 9;
    bytes[8] = static_cast<char>(0xF6);
    bytes[9] = bytes[10] = bytes[11] = static_cast<char>(0xFF);
    ASSERT_TRUE(test::Write_File(writable() + "Event.txt", bytes));
    Scene_Event* e = Scene_Event::create();
    ASSERT_NE(nullptr, e);
    e->retain();
    // 9 is cut to 5, the value of a finished chain. The road has five buttons, so an uncut stage
    // would point past its end.
    EXPECT_EQ(5, g_Info.Get_Event_Stage());
    EXPECT_NE(nullptr, e->Get_Stage_Button(4).m_pStar[0]);
    e->release();
}

}  // namespace
}  // namespace event_test
