// The event map's other popups: the fail popup, the reward preview, the success popup and its
// prize, and the ranking strip.
#include <gtest/gtest.h>

#include "Event_Fixture.h"
#include "Event_Util.h"
#include "Popup_Event_Rank.h"
#include "engine/audio.h"
#include "engine/label.h"

namespace event_test {
namespace {

using eng::Vec2;

// Drives the event map's popups through presses, taps, the back key and direct callbacks, and
// checks the saved state, the host calls and the sounds that follow. A test goes in through Enter
// with five numbers, used as event, chain stage, chains won, last result and hearts; stage and
// result decide which popup is up on arrival. Settle lets animations end before the next input, so
// checks made ahead of it see a popup in mid-animation. g_Info and the logs outlive one entry, so
// loops reset what would carry over. The ranking strip is tested on an object of its own.
class Event_Popups_Test : public Event_Test {
protected:
    // Adds 1 for a call whose first argument is this id and 0 for another. at(0) throws on a call
    // without arguments, so such a call fails the test instead of being skipped.
    int Achievements(const std::string& id) {
        int n = 0;
        for (const auto& c : host().Calls_To("SendAchievementBoardID")) n += c.args.at(0).text == id;
        return n;
    }
    // Checks op as well as name, so a log entry of another kind with the same file name does not
    // count.
    int Button_Sounds() {
        int n = 0;
        for (const auto& ev : audio().events()) n += ev.op == "effect" && ev.name == "SOUND_BUTTON.wav";
        return n;
    }
    // Searches for the wording the id resolves to, so a changed text in the table needs no change
    // in the tests.
    static bool Has_Text(eng::Node* root, int id) { return test::Find_Node(root, std::string("text:") + g_TEXT.Get_Text(id)); }
};

// ---- fail popup ----

TEST_F(Event_Popups_Test, TheFailPopupShowsTheLostChainAtItsFirstStage) {
    // Last results 2 and 3 both lead to the same fail popup. Entry uses the result up, so each
    // round needs its own Enter.
    for (int result : {2, 3}) {
        Scene_Event* e = Enter({2, 0, 0, result, 5});
        Popup_Event_Fail* fail = e->Get_Popup_Event_Fail();
        ASSERT_TRUE(fail->Get_Visible());
        EXPECT_EQ(100, fail->Get_Board()->localZ());
        EXPECT_EQ(0, fail->Get_Board()->scale()) << "the pop-in waits 0.2 s";
        Settle();
        EXPECT_EQ(1, fail->Get_Board()->scale());
        for (int i = 0; i < 5; ++i) {
            const Info_Event_Stage& s = fail->Get_Strip(i);
            // A lost chain starts over: only index 0 is lit and shows its number and mark, while
            // indexes 1 to 4 have the off icon and hide both.
            EXPECT_EQ(i == 0 ? "event_stage_on.png" : "event_stage_off.png", s.m_pIcon->frameName());
            EXPECT_EQ(i == 0, s.m_Number.Get_Visible());
            EXPECT_EQ(i == 0, s.m_pMark->visible());
        }
        EXPECT_EQ("mark_x.png", fail->Get_Strip(0).m_pMark->frameName());
        EXPECT_TRUE(Has_Text(fail->Get_Board(), 114));
        EXPECT_TRUE(Has_Text(fail->Get_Board(), 31));
        EXPECT_TRUE(Has_Text(fail->Get_Restart(), 30));
        auto* skeleton = dynamic_cast<eng::Skeleton*>(test::Find_Node(fail->Get_Board(), "Skeleton"));
        // The pointer is null when the node is absent and also when it is of another type, so the
        // test has to stop here before using it.
        ASSERT_NE(nullptr, skeleton);
        EXPECT_EQ("stagefail", skeleton->animationName(0));
        EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
    }
}

TEST_F(Event_Popups_Test, RestartPlaysTheChainsFirstStageAtOnce) {
    Scene_Event* e = Enter({3, 0, 0, 2, 4});
    Settle();
    // Set before the press, so that the check below can tell whether a restart clears it.
    g_Info.Set_Item_Move_CHK(true);
    const int saves = Saves();
    // Drops the sounds logged during entry; the clicks counted below then belong to the inputs
    // that follow.
    audio().clearEvents();
    Press(e->Get_Popup_Event_Fail()->Get_Restart());
    Press(e->Get_Popup_Event_Fail()->Get_Restart());
    back();
    EXPECT_TRUE(g_Info.Get_Event_Play());
    EXPECT_EQ(0, g_Info.Get_Event_Stage());
    EXPECT_TRUE(g_Info.Get_Item_Move_CHK()) << "the armed flags are left alone";
    // Two presses and a back key must start the stage once. Compare the 2 clicks in the next
    // check: an input may sound without saving or starting again.
    EXPECT_EQ(saves + 1, Saves());
    EXPECT_EQ(2, Button_Sounds());
    EXPECT_FALSE(e->Get_Popup_Event_Play()->Get_Visible()) << "no popup in between";
    ASSERT_TRUE(Arrives_At("Scene_Stage", 0.5));
    // Event 3 at stage 0 gives index 10, which equals (3 - 1) * 5 + 0 with five stages to an
    // event.
    EXPECT_EQ(10, CResource::Get_Event_Map_Index(g_Info.Get_Cafe(), g_Info.Get_Event_Stage()));
}

TEST_F(Event_Popups_Test, RestartWithUnlimitedHeartsNeedsNoHeart) {
    Scene_Event* e = Enter({1, 0, 0, 3, 0});
    Settle();
    // Saved after the map was entered with 0 hearts, so the button has to look at the period when
    // it is pressed, not at entry.
    g_Info.Save_HI(3600);
    Press(e->Get_Popup_Event_Fail()->Get_Restart());
    EXPECT_FALSE(e->Get_Popup_Heart()->Get_Visible());
    EXPECT_TRUE(g_Info.Get_Event_Play());
    ASSERT_TRUE(Arrives_At("Scene_Stage", 0.5));
}

TEST_F(Event_Popups_Test, RestartWithoutAHeartOpensTheHeartsPopup) {
    Scene_Event* e = Enter({1, 0, 0, 3, 0});
    Settle();
    // A refused restart must not write the save, so this count has to be the same after the press.
    const int saves = Saves();
    Press(e->Get_Popup_Event_Fail()->Get_Restart());
    Settle();
    EXPECT_EQ(saves, Saves());
    EXPECT_FALSE(g_Info.Get_Event_Play());
    EXPECT_FALSE(e->Get_Popup_Event_Fail()->Get_Visible());
    ASSERT_TRUE(e->Get_Popup_Heart()->Get_Visible());
    back();
    Settle();
    // Closing the hearts popup leads to the map and not back to the fail popup it replaced. The
    // map must take input again, or the player would be stuck.
    EXPECT_FALSE(e->Get_Popup_Heart()->Get_Visible());
    EXPECT_FALSE(e->Get_Popup_Event_Fail()->Get_Visible());
    EXPECT_TRUE(e->Get_Map_Input());
    EXPECT_EQ("Scene_Event", sceneName());
    // Stage 1 is the one to play.
    Tap_Stage(e, 0);
    EXPECT_TRUE(e->Get_Popup_Event_Reward()->Get_Visible());
}

TEST_F(Event_Popups_Test, TheFailPopupsCloseButtonShowsTheMap) {
    Scene_Event* e = Enter({1, 0, 0, 2, 5});
    Settle();
    Press(e->Get_Popup_Event_Fail()->Get_Close());
    // Hidden at once, unlike the preview, which stays visible while it shrinks. The map's input is
    // checked only after Settle, when the road is back.
    EXPECT_FALSE(e->Get_Popup_Event_Fail()->Get_Visible());
    Settle();
    EXPECT_TRUE(e->Get_Map_Input());
    EXPECT_EQ("Scene_Event", sceneName());
    EXPECT_FALSE(g_Info.Get_Event_Play());
}

// ---- reward preview ----

TEST_F(Event_Popups_Test, ThePreviewShowsThePrizeOfTheRunningEvent) {
    // Indexed by event number; 0 and 4 lie on either side of the three events that have a numbered
    // picture.
    const char* kPicture[5] = {"", "event_img_reward_01.png", "event_img_reward_02.png", "event_img_reward_03.png", ""};
    for (int cafe = 0; cafe <= 4; ++cafe) {
        SCOPED_TRACE(cafe);
        Scene_Event* e = Enter({cafe, 0, 0, 0, 5});
        Tap_Stage(e, 0);
        Popup_Event_Reward* reward = e->Get_Popup_Event_Reward();
        ASSERT_TRUE(reward->Get_Visible());
        EXPECT_EQ(kPicture[cafe], reward->Get_Reward_Picture()->frameName());
        EXPECT_EQ(Vec2(240, 380), reward->Get_Board()->position());
        EXPECT_TRUE(Has_Text(reward->Get_Board(), 111));
        EXPECT_TRUE(Has_Text(reward->Get_Board(), 112));
        EXPECT_TRUE(Has_Text(reward->Get_Continue(), 118));
        Settle();
        EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
    }
}

TEST_F(Event_Popups_Test, ContinueOpensTheStageEntryPopupOverTheHiddenMap) {
    Scene_Event* e = Enter({2, 0, 0, 0, 5});
    Tap_Stage(e, 0);
    Settle();
    Press(e->Get_Popup_Event_Reward()->Get_Continue());
    EXPECT_FALSE(e->Get_Popup_Event_Reward()->Get_Visible());
    ASSERT_TRUE(e->Get_Popup_Event_Play()->Get_Visible());
    EXPECT_EQ(0, e->Get_Popup_Event_Play()->Get_Stage());
    // Checked here and again after Settle: the preview going away must not switch the map's input
    // back on while the entry popup takes over.
    EXPECT_FALSE(e->Get_Map_Input());
    Settle();
    EXPECT_TRUE(e->Get_Dimmer()->visible());
    EXPECT_FALSE(e->Get_Map_Input());
    // Event 2, first stage: the jelly target of map file 6 is candy.
    EXPECT_EQ(100, e->Get_Popup_Event_Play()->Get_Header().Target[0].Type);
}

TEST_F(Event_Popups_Test, ThePreviewShrinksAwayOnCloseAndTakesNoSecondPress) {
    Scene_Event* e = Enter({1, 0, 0, 0, 5});
    Tap_Stage(e, 0);
    Settle();
    Popup_Event_Reward* reward = e->Get_Popup_Event_Reward();
    Press(reward->Get_Close());
    EXPECT_TRUE(reward->Get_Visible()) << "during the shrink";
    back();
    // A direct call goes past the menu, so the popup itself has to refuse it while shrinking.
    // Otherwise the entry popup would open from a preview that is already closing.
    reward->Callback_Continue(nullptr);
    EXPECT_FALSE(e->Get_Popup_Event_Play()->Get_Visible());
    Settle();
    EXPECT_FALSE(reward->Get_Visible());
    EXPECT_TRUE(e->Get_Map_Input());
    EXPECT_EQ("Scene_Event", sceneName());
    // It opens again as new.
    Tap_Stage(e, 0);
    Settle();
    EXPECT_TRUE(reward->Get_Visible());
    // The same popup object is shown again, so the shrink has to be undone. A board left small or
    // a menu left disabled would make the second opening unusable.
    EXPECT_EQ(1, reward->Get_Board()->scale());
    EXPECT_TRUE(reward->Get_Menu()->isEnabled());
}

// ---- success popup and the prize ----

TEST_F(Event_Popups_Test, CollectingGrantsThePrizeOnceAndStartsTheChainAgain) {
    g_Info.Set_Item_Hammer_Count(2);
    Scene_Event* e = Enter({1, 5, 0, 1, 5});
    Popup_Event_Success* success = e->Get_Popup_Event_Success();
    ASSERT_TRUE(success->Get_Visible());
    EXPECT_EQ("event_img_reward_01.png", success->Get_Reward_Picture()->frameName());
    EXPECT_TRUE(Has_Text(success->Get_Board(), 115));
    EXPECT_TRUE(Has_Text(success->Get_Board(), 116));
    EXPECT_TRUE(Has_Text(success->Get_Reward(), 117));
    Settle();
    const int saves = Saves();
    // Four requests to collect follow one another: reward button, close button, back key and
    // direct callback. Only the first may grant the prize, so the hammers go from 2 to 2 + 5 = 7
    // and not to 22.
    Press(success->Get_Reward());
    Press(success->Get_Close());
    back();
    success->Callback_Reward(nullptr);
    EXPECT_EQ(7, g_Info.Get_Item_Hammer_Count());
    EXPECT_FLOAT_EQ(3600, g_Info.Load_HI());
    EXPECT_EQ(1, g_Info.Get_Event_Win_Count());
    EXPECT_EQ(0, g_Info.Get_Event_Stage());
    EXPECT_EQ(1, Achievements(Get_Game_Settings().Achievement_Event_1));
    EXPECT_EQ(0, Achievements(Get_Game_Settings().Achievement_Event_5));
    EXPECT_EQ(saves + 1, Saves());
    // The length 12 must be given, because a string built from the literal alone would end at its
    // first zero byte.
    EXPECT_EQ(std::string("\0\0\0\0\0\0\0\0\1\0\0\0", 12), test::Read_File(writable() + "Event.txt"));
    ASSERT_TRUE(Arrives_At("Scene_Main", 0.5));

    // The next visit starts a new chain against the next opponent.
    e = Enter({1, 0, 1, 0, 5}, 0.3f);
    g_Info.Load_Event();
    EXPECT_EQ(0, g_Info.Get_Event_Stage());
    // One chain won selects Vupbill; with none won the name would be Scluesman.
    EXPECT_NE(nullptr, test::Find_Node(e, "text:Vupbill"));
}

TEST_F(Event_Popups_Test, EachEventHasItsPrize) {
    struct Case {
        int cafe;
        float hearts;
        int hammer, color, cross;
        const char* picture;
    };
    // The hearts column is a time in seconds: 3600 is one hour, 7200 two. Events 0 and 4 grant
    // nothing, yet collecting must still work for them.
    const Case kCases[] = {
        {0, 0, 0, 0, 0, ""},
        {1, 3600, 5, 0, 0, "event_img_reward_01.png"},
        {2, 3600, 0, 5, 0, "event_img_reward_02.png"},
        {3, 7200, 0, 0, 3, "event_img_reward_03.png"},
        {4, 0, 0, 0, 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cafe);
        // Clears the period granted in the round before. Without this the 7200 s of event 3 would
        // still be running when event 4 expects 0.
        std::remove((writable() + "HI.txt").c_str());
        g_Info.Set_Item_Hammer_Count(0);
        g_Info.Set_Item_Color_Count(0);
        g_Info.Set_Item_Hammer_Cross_Count(0);
        // Collecting adds one per round, so the current count is read and handed to Enter again,
        // and the check below compares with wins + 1.
        const int wins = g_Info.Get_Event_Win_Count();
        Scene_Event* e = Enter({c.cafe, 5, wins, 1, 5});
        EXPECT_EQ(c.picture, e->Get_Popup_Event_Success()->Get_Reward_Picture()->frameName());
        Settle();
        Press(e->Get_Popup_Event_Success()->Get_Reward());
        EXPECT_FLOAT_EQ(c.hearts, g_Info.Load_HI());
        EXPECT_EQ(c.hammer, g_Info.Get_Item_Hammer_Count());
        EXPECT_EQ(c.color, g_Info.Get_Item_Color_Count());
        EXPECT_EQ(c.cross, g_Info.Get_Item_Hammer_Cross_Count());
        EXPECT_EQ(wins + 1, g_Info.Get_Event_Win_Count()) << "counted also without a prize";
        EXPECT_EQ(0, g_Info.Get_Event_Stage());
        ASSERT_TRUE(Arrives_At("Scene_Main", 0.5));
    }
}

TEST_F(Event_Popups_Test, ThePrizeNeverShortensBoughtUnlimitedHearts) {
    g_Info.Save_HI(2 * 3600);                 // the longest period the game sells
    Scene_Event* e = Enter({1, 5, 0, 1, 5});  // a prize of one hour
    Settle();
    Press(e->Get_Popup_Event_Success()->Get_Reward());
    // The longer period stays: 7200 s, neither cut to the prize's 3600 nor added up to 10800. The
    // tolerance leaves room for time that passes between saving and reading.
    EXPECT_NEAR(2 * 3600, g_Info.Load_HI(), 2.0f);
}

TEST_F(Event_Popups_Test, AchievementsFollowTheNewWinCount) {
    struct Case {
        int wins_before;
        int first, five;
    };
    // The count after collecting decides: 0 becomes 1 and 3 becomes 4, which send the first id,
    // while 4 becomes 5 and 6 becomes 7, which send the other. The two are never sent together.
    const Case kCases[] = {{0, 1, 0}, {3, 1, 0}, {4, 0, 1}, {6, 0, 1}};
    const std::string first = Get_Game_Settings().Achievement_Event_1;
    const std::string five = Get_Game_Settings().Achievement_Event_5;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.wins_before);
        // Without this the calls of earlier rounds would be counted again, and an expected 1 would
        // turn into 2.
        host().Clear();
        Scene_Event* e = Enter({2, 5, c.wins_before, 1, 5});
        Settle();
        Press(e->Get_Popup_Event_Success()->Get_Reward());
        EXPECT_EQ(c.first, Achievements(first));
        EXPECT_EQ(c.five, Achievements(five));
        EXPECT_EQ(c.wins_before + 1, g_Info.Get_Event_Win_Count());
        ASSERT_TRUE(Arrives_At("Scene_Main", 0.5));
    }
}

TEST_F(Event_Popups_Test, TheCloseButtonAndTheBackKeyCollectToo) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "close button" : "back key");
        // Back to zero, or the second round would end at 10 instead of 5.
        g_Info.Set_Item_Color_Count(0);
        Scene_Event* e = Enter({2, 5, 0, 1, 5});
        Settle();
        if (way == 0) {
            Press(e->Get_Popup_Event_Success()->Get_Close());
        } else {
            // Pressed twice to show that the second press adds no second prize: the count must be
            // 5, not 10.
            back();
            back();
        }
        EXPECT_EQ(5, g_Info.Get_Item_Color_Count());
        EXPECT_EQ(0, g_Info.Get_Event_Stage());
        ASSERT_TRUE(Arrives_At("Scene_Main", 0.5));
    }
}

TEST_F(Event_Popups_Test, TheMapShowsNoWayButTheQuitButtonUnderTheSuccessPopup) {
    Scene_Event* e = Enter({1, 5, 0, 1, 5});
    Settle();
    for (int i = 0; i < 5; ++i) {
        // With chain stage 5 the whole road is won and starred. No button is next to play, so the
        // taps must open nothing, and there is no place for the avatar.
        ASSERT_NE(nullptr, e->Get_Stage_Button(i).m_pStar[0]) << i;
        Tap_Stage(e, i);
    }
    EXPECT_EQ(nullptr, e->Get_Marker(0).m_pPhoto);
    EXPECT_FALSE(e->Get_Popup_Event_Play()->Get_Visible());
    EXPECT_FALSE(e->Get_Popup_Event_Reward()->Get_Visible());
    EXPECT_TRUE(e->Get_Popup_Event_Success()->Get_Visible());
}

// ---- shared pieces ----

TEST_F(Event_Popups_Test, ATextIsAFormatOnlyWithItsOneNumber) {
    EXPECT_EQ("Stages left: 4", Event_Util::Format_Count(113, 4));
    // Other texts hold no conversion: the number goes beside them.
    EXPECT_EQ(std::string(g_TEXT.Get_Text(114)) + " 4", Event_Util::Format_Count(114, 4));
    // An id that yields no text leaves the bare number, without a leading blank.
    EXPECT_EQ("7", Event_Util::Format_Count(9999, 7));
}

// ---- ranking strip ----

TEST_F(Event_Popups_Test, TheRankingStripHasTwoFacesAndBuildsEachOnce) {
    Scene_Event* e = Enter({});
    // A local object whose strips still become children of the map, so a rebuilt strip would show
    // up in the map's child count.
    Popup_Event_Rank rank;
    rank.Init_Popup_Event_Rank(e);
    EXPECT_FALSE(rank.Get_Visible());
    rank.Set_Visible(true);
    ASSERT_NE(nullptr, rank.Get_Connect_Strip());
    // The ranking face is not built until the connect button is pressed.
    EXPECT_EQ(nullptr, rank.Get_Rank_Strip());
    EXPECT_TRUE(rank.Get_Visible());
    EXPECT_EQ(e, rank.Get_Connect_Strip()->parent());
    EXPECT_EQ(100, rank.Get_Connect_Strip()->localZ());
    EXPECT_EQ(Vec2(240, 800), rank.Get_Connect_Strip()->position());
    EXPECT_EQ(Vec2(0.5f, 1), rank.Get_Connect_Strip()->anchor());
    EXPECT_EQ(200, rank.Get_Connect_Strip()->opacity());
    EXPECT_TRUE(Has_Text(rank.Get_Connect_Strip(), 99));
    EXPECT_TRUE(Has_Text(rank.Get_Connect(), 6));

    Press(rank.Get_Connect());
    ASSERT_NE(nullptr, rank.Get_Rank_Strip());
    EXPECT_FALSE(rank.Get_Connect_Strip()->visible());
    EXPECT_TRUE(rank.Get_Rank_Strip()->visible());
    const char* kLines[4] = {"Name_0 1000", "Name_1 900", "Name_2 800", "Name_3 700"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kLines[i], rank.Get_Row(i).m_pName->text());
        // Columns are 110 apart: for i = 3 the name is at x = 75 + 330 = 405 and the crown at 88 +
        // 330 = 418.
        EXPECT_EQ(Vec2(75.0f + 110.0f * i, 26), rank.Get_Row(i).m_pName->position());
        EXPECT_EQ(Vec2(88.0f + 110.0f * i, 48), rank.Get_Row(i).m_pCrown->position());
    }
    // Taken once both faces exist, so from here on the number must not change, whichever face is
    // shown.
    const size_t children = e->children().size();
    eng::Sprite* strip = rank.Get_Rank_Strip();
    rank.Set_Rank(true);
    EXPECT_EQ(children, e->children().size());
    EXPECT_EQ(strip, rank.Get_Rank_Strip());
    EXPECT_EQ("Name_3 700", rank.Get_Row(3).m_pName->text());

    rank.Set_Visible(false);
    EXPECT_FALSE(rank.Get_Visible());
    rank.Set_Visible(true);
    // Showing the strip again starts with the connect face, even though the ranking face was the
    // last one up.
    EXPECT_TRUE(rank.Get_Connect_Strip()->visible());
    EXPECT_FALSE(rank.Get_Rank_Strip()->visible());
    EXPECT_EQ(children, e->children().size());
    EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
}

}  // namespace
}  // namespace event_test
