// The friends list, the ranking strip, the social-login prompt and the invite list.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Popup_Fixture.h"

namespace popup_test {
namespace {

using eng::Vec2;

// Signed in is the default here and in the fixtures derived from this one; a test for the
// signed-out side answers 0 itself. Entry 0 of the friend data is the player, and friends start at
// 1.
class Social_Test : public Popup_Test {
protected:
    void SetUp() override {
        Popup_Test::SetUp();
        host().Answer("IsFaceBook", 1);
    }
    // Writes the whole entry, so an earlier one at the same index is replaced. The id comes from
    // the index, for example id03 for 3, which is what the sending test compares. A stageIndex
    // outside the score array is skipped and leaves the scores as Facebook_Info sets them.
    static void Add_Friend(int index, const char* name, int stage = 10, int stageIndex = 0, int score = 0) {
        Facebook_Info f;
        std::snprintf(f.m_Name, sizeof f.m_Name, "%s", name);
        std::snprintf(f.m_ID, sizeof f.m_ID, "id%02d", index);
        f.m_Stage = stage;
        if (stageIndex >= 0 && stageIndex < Facebook_Info::STAGE_COUNT) f.m_Score[stageIndex] = score;
        g_Resource.Set_Facebook_Info(index, f);
    }
    // An entry that is empty is one holding a freshly built Facebook_Info; the other entries keep
    // their places.
    static void Clear_Friend(int index) {
        Facebook_Info f;
        g_Resource.Set_Facebook_Info(index, f);
    }
    // The screen point of a node's centre (its anchor is the centre).
    static Vec2 Screen_Of(const eng::Node* n) { return n->parent()->toWorldSpace(n->position()); }
    // The first argument of each call to the given host method, in calling order. Comparing the
    // whole list therefore also catches a friend who is reached twice.
    std::vector<std::string> Sent(const char* method) {
        std::vector<std::string> ids;
        for (const auto& c : host().Calls_To(method)) ids.push_back(c.args.at(0).text);
        return ids;
    }
    // Friends must be added before this call, because the list reads them when it opens. It waits
    // for the opening slide and then empties the record, so tests see only the calls that follow.
    Fake_Main* Open_Friends() {
        Fake_Main* map = Run_Host<Fake_Main>();
        map->friends.Set_Visible(true);
        Settle();
        calls.clear();
        return map;
    }
};

// Row i belongs to entry i + 1 and gaps are not closed up: Dee in entry 4 stands in row 3 while
// row 2 stays hidden. The friend count can thus be smaller than the last shown row's position, and
// a loop over the rows must not stop at the count.
TEST_F(Social_Test, FriendsListShowsEveryFilledEntryInItsOwnRow) {
    Add_Friend(1, "Ann");
    Add_Friend(2, "Bob");
    Add_Friend(4, "Dee");  // entry 3 stays empty
    Fake_Main* map = Run_Host<Fake_Main>();
    map->friends.Set_Visible(true);
    EXPECT_EQ("Main.Set_Hide 0", calls.joined());
    const bool shown[6] = {true, true, false, true, false, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], map->friends.Get_Row(i).m_pRow->visible()) << i;
    EXPECT_EQ("Dee", map->friends.Get_Row(3).m_pName->text());
    EXPECT_TRUE(map->friends.Get_Row(3).m_bCheck);
    EXPECT_EQ(3, map->friends.Get_Friend_Count());
    // Three friends take 3 x 90 = 270, less than the 455 that are visible, so the limit stays at 0
    // and does not go negative.
    EXPECT_FLOAT_EQ(0, map->friends.Get_Slid().Get_Limit());
    EXPECT_EQ("checkbox_on.png", map->friends.Get_Select_All()->frameName());
    EXPECT_EQ(Vec2(210, -180), map->friends.Get_Send()->position());
    Settle();
    EXPECT_EQ(Vec2(210, -60), map->friends.Get_Send()->position()) << "the send button slides up";

    // Seven friends scroll by 7 x 90 - 455.
    for (int i = 5; i <= 8; ++i) Add_Friend(i, "More");
    // Entries added while the list is open are picked up by the next opening, hence the close and
    // reopen.
    map->friends.Set_Visible(false);
    Settle();
    map->friends.Set_Visible(true);
    EXPECT_EQ(7, map->friends.Get_Friend_Count());
    EXPECT_FLOAT_EQ(175, map->friends.Get_Slid().Get_Limit());
}

// The opening slide has already run here, so the button's low position is where it rests, not
// where it starts. An empty list must not count as having everything ticked.
TEST_F(Social_Test, NoFriendsLeavesTheSendButtonDownAndTheBoxOff) {
    Fake_Main* map = Open_Friends();
    EXPECT_EQ(0, map->friends.Get_Friend_Count());
    EXPECT_EQ("checkbox_off.png", map->friends.Get_Select_All()->frameName());
    EXPECT_EQ(Vec2(210, -180), map->friends.Get_Send()->position());
}

TEST_F(Social_Test, SelectAllFlipsEveryVisibleRow) {
    Add_Friend(1, "Ann");
    Add_Friend(2, "Bob");
    Fake_Main* map = Open_Friends();
    Popup_Friend& list = map->friends;
    const Vec2 box = Screen_Of(list.Get_Select_All());
    tap(box);
    // Ticks and box change at once, so a short step is enough for them; the send button's slide
    // needs the longer step further down.
    step(2, 10);
    EXPECT_FALSE(list.Get_Row(0).m_bCheck);
    EXPECT_FALSE(list.Get_Row(1).m_bCheck);
    EXPECT_EQ("checkbox_off.png", list.Get_Select_All()->frameName());
    EXPECT_EQ("checkbox_off.png", list.Get_Row(0).m_pCheck->frameName());
    EXPECT_FALSE(list.Get_Select_All_Flag());
    step(30, 10);
    EXPECT_EQ(Vec2(210, -180), list.Get_Send()->position()) << "nothing ticked: the button goes down";
    tap(box);
    step(2, 10);
    EXPECT_TRUE(list.Get_Row(0).m_bCheck);
    EXPECT_TRUE(list.Get_Select_All_Flag());

    // A later opening after the flag went false: every row ticked, the first tap ticks them
    // again and sets the flag, the second unticks.
    tap(box);
    step(2, 10);
    // Closing and reopening resets the ticks and the box but not this flag. The tap flips the flag
    // and copies it to the rows, which is why the two can disagree after reopening.
    ASSERT_FALSE(list.Get_Select_All_Flag());
    list.Set_Visible(false);
    Settle();
    list.Set_Visible(true);
    Settle();
    EXPECT_TRUE(list.Get_Row(0).m_bCheck);
    EXPECT_EQ("checkbox_on.png", list.Get_Select_All()->frameName());
    tap(box);
    step(2, 10);
    EXPECT_TRUE(list.Get_Row(0).m_bCheck);
    EXPECT_TRUE(list.Get_Select_All_Flag());
    tap(box);
    step(2, 10);
    EXPECT_FALSE(list.Get_Row(1).m_bCheck);
}

TEST_F(Social_Test, TappingARowTicksItAndADragDoesNot) {
    Add_Friend(1, "Ann");
    Fake_Main* map = Open_Friends();
    Popup_Friend& list = map->friends;
    const Vec2 row = Screen_Of(list.Get_Row(0).m_pRow);
    tap(row);
    step(30, 10);
    EXPECT_FALSE(list.Get_Row(0).m_bCheck);
    EXPECT_EQ(Vec2(210, -180), list.Get_Send()->position()) << "the only tick went: the button slides down";
    // The log names the row's index, not the friend. The text reads "selected friend : 0".
    EXPECT_TRUE(logged("===>> 선택한 친구 : 0"));
    tap(row);
    step(30, 10);
    EXPECT_TRUE(list.Get_Row(0).m_bCheck);
    EXPECT_EQ(Vec2(210, -60), list.Get_Send()->position());

    // Pressing then dragging 6 units shrinks the row back and keeps its tick.
    drag(row, row + Vec2(0, 6), 3);
    // The press shrinks the row before it is known whether a tap or a drag follows, so a drag has
    // to bring the scale back to 1 as well as leave the tick alone.
    step(30, 10);
    EXPECT_TRUE(list.Get_Row(0).m_bCheck);
    EXPECT_FLOAT_EQ(1.0f, list.Get_Row(0).m_pRow->scale());
}

// One list serves two modes: opened from the map it sends hearts, opened through the hearts
// popup's ask button it sends requests. Each part checks that the other mode's message was not
// used.
TEST_F(Social_Test, SendingReachesEachTickedFriendOnceByMode) {
    Add_Friend(1, "Ann");
    Add_Friend(2, "Bob");
    Add_Friend(3, "Cid");
    Fake_Main* map = Open_Friends();
    // Untick Bob, then send a heart to the others (gift mode).
    tap(Screen_Of(map->friends.Get_Row(1).m_pRow));
    step(30, 10);
    Press(map->friends.Get_Send());
    // The list is still sliding out and its button can still be pressed, so the second press must
    // not send again or close again.
    Press(map->friends.Get_Send());  // during the closing slide
    Settle();
    EXPECT_EQ((std::vector<std::string>{"id01", "id03"}), Sent("gsMsgSendHeart"));
    EXPECT_TRUE(Sent("gsMsgSendRequest").empty());
    EXPECT_EQ("Main.Set_Show 0, Main.Popup_Show", calls.joined());
    for (const std::string& line : logs()) {
        EXPECT_EQ(std::string::npos, line.find("Ann")) << "no friend names in the log";
        EXPECT_EQ(std::string::npos, line.find("id01")) << "no user ids in the log";
    }

    // Request mode; Cid has left the list since his row was ticked.
    host().Clear();
    // Entry 3 is emptied after its row was ticked in the first opening; a tick left over in that
    // row must not produce a request. Bob, unticked before, is included again because a new
    // opening ticks the filled rows.
    Clear_Friend(3);
    map->heart.Set_Visible(true, Popup_Heart::TYPE_SOME);
    Settle();
    Press(map->heart.Get_Ask());
    Settle(1.0);  // the hearts popup slides out, then the list in
    ASSERT_TRUE(map->friends.Get_Visible());
    Press(map->friends.Get_Send());
    Settle();
    EXPECT_EQ((std::vector<std::string>{"id01", "id02"}), Sent("gsMsgSendRequest"));
    EXPECT_TRUE(Sent("gsMsgSendHeart").empty());
    EXPECT_TRUE(map->heart.Get_Visible()) << "the hearts popup comes back";

    // Signed out at the moment of sending: nothing goes, the list still closes.
    host().Clear();
    host().Answer("IsFaceBook", 0);
    map->heart.Set_Visible(false, 2);
    Settle();
    // Opened straight from the map, so it is in gift mode, and the heart message is the one that
    // has to be absent.
    map->friends.Set_Visible(true);
    Settle();
    Press(map->friends.Get_Send());
    Settle();
    EXPECT_TRUE(Sent("gsMsgSendHeart").empty());
    EXPECT_FALSE(map->friends.Get_Visible());
}

// The back key and the close callback both arrive while the list slides out. Only the first may
// count, since each further Popup_Show would move the map's popup queue on once more.
TEST_F(Social_Test, ClosingTwiceContinuesTheQueueOnce) {
    Fake_Main* map = Open_Friends();
    back();
    step(3, 10);
    back();
    map->friends.Callback_Close(nullptr);
    Settle();
    EXPECT_EQ("Main.Set_Show 0, Main.Popup_Show", calls.joined());
}

// ---- ranking strip ----

class Rank_Test : public Social_Test {
protected:
    // Turns the visible cards into "place name score" lines in card order. Comparing the whole
    // list checks order, number of cards and texts together, and a card left over from an earlier
    // showing appears as an extra line.
    std::vector<std::string> Cards(const Popup_Rank& rank) const {
        std::vector<std::string> out;
        for (int p = 0; p < Popup_Rank::CARD_COUNT; ++p) {
            const Info_Rank_Play& card = rank.Get_Card(p);
            if (!card.m_pCard->visible()) continue;
            out.push_back(card.m_pPlace->text() + " " + card.m_pName->text() + " " + card.m_pScore->text());
        }
        return out;
    }
};

// The player in entry 0 is ranked among the friends by score. Bob's 0 gets no card and no place,
// so Ann with 500 is third.
TEST_F(Rank_Test, RanksScoresFromHighToLowAndLeavesOutNone) {
    Add_Friend(0, "Me", 30, 7, 700);
    Add_Friend(1, "Ann", 30, 7, 500);
    Add_Friend(2, "Bob", 30, 7, 0);
    Add_Friend(3, "Cid", 30, 7, 900);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->rank.Set_Stage(7);
    map->rank.Set_Visible(true);
    EXPECT_EQ((std::vector<std::string>{"1 Cid 900", "2 Me 700", "3 Ann 500"}), Cards(map->rank));
    EXPECT_EQ(g_TEXT.Get_Text(23),
              dynamic_cast<eng::Label*>(map->rank.Get_Rank_Bar()->childByTag(Popup_Rank::TITLE_TAG))->text());
    EXPECT_FLOAT_EQ(0, map->rank.Get_Slid().Get_Limit()) << "three cards fit";
    EXPECT_EQ(Vec2(40, 40), map->rank.Get_Card(0).m_pCard->position());
    EXPECT_TRUE(logged("===>> Friend_Count : 3"));

    // Only the player.
    for (int i = 1; i <= 3; ++i) Clear_Friend(i);
    // Showing the strip again without hiding it first must rebuild the cards, or the removed
    // friends would still be listed.
    map->rank.Set_Visible(true);
    EXPECT_EQ((std::vector<std::string>{"1 Me 700"}), Cards(map->rank));
}

// Unlike the friends list, which skips gaps, the ranking stops reading at the first empty entry:
// Dee has the highest score, 40, but comes after the gap and is missing.
TEST_F(Rank_Test, AnEmptyEntryEndsTheListAndBadStagesRankNothing) {
    Add_Friend(0, "Me", 30, 3, 10);
    Add_Friend(1, "Ann", 30, 3, 20);
    Add_Friend(2, "Bob", 30, 3, 30);
    Add_Friend(4, "Dee", 30, 3, 40);  // after the empty entry 3
    Fake_Main* map = Run_Host<Fake_Main>();
    map->rank.Set_Stage(3);
    map->rank.Set_Visible(true);
    EXPECT_EQ((std::vector<std::string>{"1 Bob 30", "2 Ann 20", "3 Me 10"}), Cards(map->rank));
    // These stages have no score to read, so they must be refused before they are used as an
    // index. The strip has just shown three cards, which must also disappear.
    for (int stage : {-1, 420, INT_MAX}) {
        map->rank.Set_Stage(stage);
        map->rank.Set_Visible(true);
        EXPECT_TRUE(Cards(map->rank).empty()) << stage;
    }
}

// Comparing scores by subtraction would overflow here, for example INT_MAX - (-1), and could turn
// the order round. Negative scores are left out like 0, so only two cards remain. No stage is set,
// and the scores at index 0 are the ones ranked.
TEST_F(Rank_Test, ExtremeScoresSortWithoutOverflow) {
    Add_Friend(0, "Me", 30, 0, INT_MAX);
    Add_Friend(1, "Low", 30, 0, INT_MIN);
    Add_Friend(2, "Neg", 30, 0, -1);
    Add_Friend(3, "One", 30, 0, 1);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->rank.Set_Visible(true);
    EXPECT_EQ((std::vector<std::string>{"1 Me 2147483647", "2 One 1"}), Cards(map->rank));
}

TEST_F(Rank_Test, FiveCardsScrollLeftAndNeverPastTheStart) {
    for (int i = 0; i < 5; ++i) Add_Friend(i, "F", 30, 0, 100 + i);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    stage->rank.Set_Visible(true);
    // The limit is negative because the layer moves left to reveal later cards, while the friends
    // list uses a positive one.
    EXPECT_FLOAT_EQ(-320, stage->rank.Get_Slid().Get_Limit());
    eng::Node* layer = stage->rank.Get_Scroll_Layer();
    EXPECT_EQ(stage, layer->parent());
    EXPECT_EQ(110, layer->localZ());
    // The finger travels 600 to the left, more than the 320 available, so the layer must stop at
    // its limit. The drag back of 900 tests the other end in the same way.
    drag(Vec2(400, 40), Vec2(-200, 40), 6);
    stepSeconds(1);
    EXPECT_FLOAT_EQ(-320, layer->positionX());
    drag(Vec2(0, 40), Vec2(900, 40), 6);
    stepSeconds(1);
    EXPECT_FLOAT_EQ(0, layer->positionX());
    stage->rank.Set_Visible(false);
    EXPECT_FALSE(stage->rank.Get_Visible());
    EXPECT_FALSE(layer->visible());
}

TEST_F(Rank_Test, SignedOutShowsTheConnectBarThatOpensTheRightPrompt) {
    host().Answer("IsFaceBook", 0);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    stage->rank.Set_Visible(true);
    ASSERT_NE(nullptr, stage->rank.Get_Connect_Bar());
    // Only the bar that is needed gets built, so the other pointer stays null until the player's
    // sign-in state calls for it.
    EXPECT_EQ(nullptr, stage->rank.Get_Rank_Bar());
    EXPECT_NE(nullptr, test::Find_Node(stage->rank.Get_Connect_Bar(), std::string("text:") + g_TEXT.Get_Text(99)));
    EXPECT_NE(nullptr, test::Find_Node(stage->rank.Get_Connect(), std::string("text:") + g_TEXT.Get_Text(6)));
    // Drops the sounds made so far, so that the empty list below speaks for the button press
    // alone.
    eng::rt().audio().clearEvents();
    Press(stage->rank.Get_Connect());
    EXPECT_TRUE(stage->facebook.Get_Visible());
    EXPECT_TRUE(eng::rt().audio().events().empty()) << "the connect button plays no sound";

    // Signing in between two showings switches to the ranking.
    host().Answer("IsFaceBook", 1);
    stage->rank.Set_Visible(true);
    // The connect bar is kept and only hidden once the ranking bar takes its place, so its pointer
    // stays valid.
    EXPECT_FALSE(stage->rank.Get_Connect_Bar()->visible());
    EXPECT_TRUE(stage->rank.Get_Rank_Bar()->visible());
}

// ---- social-login prompt ----

class Facebook_Test : public Social_Test {};

// The stage-entry popup is closed, not blanked, so the prompt has nothing to bring back when it
// goes away and the map is simply shown again.
TEST_F(Facebook_Test, OnTheMapItClosesTheStageEntryPopupForGood) {
    Fake_Main* map = Run_Host<Fake_Main>();
    map->play.visible = true;
    map->facebook.Set_Visible(true);
    eng::Sprite* panel = map->facebook.Get_Panel();
    EXPECT_EQ(map, panel->parent());
    EXPECT_EQ(Vec2(240, 400), panel->position());
    // Checked before any time passes: the panel starts at scale 0 and grows to full size while the
    // test settles.
    EXPECT_FLOAT_EQ(0, panel->scale());
    EXPECT_EQ("Play.Set_Visible 0 0, Main.Set_Hide 0", calls.joined());
    Settle();
    EXPECT_FLOAT_EQ(1, panel->scale());
    calls.clear();
    back();
    back();
    EXPECT_EQ("Main.Set_Show 0", calls.joined()) << "closed once, nothing reopened";
}

// The prompt remembers which result popup it blanked and restores that one. With neither showing,
// it must blank and restore nothing.
TEST_F(Facebook_Test, OverAStageItBlanksExactlyThePopupThatShowed) {
    struct Case {
        bool success, fail;
        int covered;
        const char* blank;
        const char* restore;
    };
    const Case kCases[] = {
        {true, false, Popup_Facebook::COVER_RESULT_SUCCESS, "Result_Success.Set_Blank 0", "Result_Success.Set_Blank 1"},
        {false, true, Popup_Facebook::COVER_RESULT_FAIL, "Result_Fail.Set_Blank 0", "Result_Fail.Set_Blank 1"},
        {false, false, Popup_Facebook::COVER_NONE, "", ""},
    };
    for (const Case& c : kCases) {
        Fake_Stage* stage = Run_Host<Fake_Stage>();
        stage->result_success.visible = c.success;
        stage->result_fail.visible = c.fail;
        calls.clear();
        stage->facebook.Set_Visible(true);
        EXPECT_EQ(c.covered, stage->facebook.Get_Covered());
        EXPECT_EQ(c.blank, calls.joined());
        calls.clear();
        stage->facebook.Set_Visible(false);
        // The first close has set the remembered popup back to COVER_NONE, so a second close finds
        // nothing to restore.
        stage->facebook.Set_Visible(false);
        EXPECT_EQ(c.restore, calls.joined());
        EXPECT_EQ(Popup_Facebook::COVER_NONE, stage->facebook.Get_Covered());
    }
}

TEST_F(Facebook_Test, ConfirmingTwiceLeavesForTheTitleOnce) {
    int scenes = 0;
    // The observer holds a reference to the local counter, so it has to be removed before this
    // test returns. Leaving early, as a failed ASSERT would, skips that removal, which is why only
    // EXPECT is used in between.
    eng::rt().setSceneObserver([&scenes](eng::Scene*) { ++scenes; });
    Fake_Main* map = Run_Host<Fake_Main>();
    map->facebook.Set_Visible(true);
    Settle();
    // Starting the map may count as a scene change as well; from here only the change caused by
    // confirming is counted.
    scenes = 0;
    Press(map->facebook.Get_Confirm());
    // Reaches the callback without the button, so the guard against leaving twice has to sit in
    // the callback itself and not just in the button.
    map->facebook.Callback_Title(nullptr);
    Press(map->facebook.Get_Confirm());
    EXPECT_TRUE(map->facebook.Get_Leaving());
    stepSeconds(0.5);
    EXPECT_EQ(1, scenes);
    EXPECT_EQ("Scene_Title", sceneName());
    eng::rt().setSceneObserver(nullptr);
}

// ---- invite list ----

TEST_F(Social_Test, InviteListDoesNothingUntilOpenedAndOnlyLogsWhenOpened) {
    // The panel is built on the first opening. Until then the back key and taps must pass the
    // invite list by, although it already exists as part of the map.
    Fake_Main* map = Run_Host<Fake_Main>();
    back();
    tap(Vec2(240, 400));
    step(5, 10);
    EXPECT_FALSE(map->invite.Get_Visible());
    EXPECT_EQ(nullptr, map->invite.Get_Panel());
    EXPECT_TRUE(calls.lines.empty());

    map->invite.Set_Visible(true);
    Settle();
    for (int i = 0; i < 2; ++i) {
        // The rows carry a fixed text, the Korean word for "name", and both start ticked.
        EXPECT_EQ("이름", map->invite.Get_Row(i).m_pName->text());
        EXPECT_TRUE(map->invite.Get_Row(i).m_bCheck);
    }
    EXPECT_EQ("checkbox_on.png", map->invite.Get_Select_All()->frameName());
    tap(Screen_Of(map->invite.Get_Row(1).m_pRow));
    step(5, 10);
    EXPECT_FALSE(map->invite.Get_Row(1).m_bCheck);
    // Writes one log line for each row with its tick, so row 1, unticked just above, reports
    // FALSE. The list is not closed by this, unlike the friends list after sending.
    Press(map->invite.Get_Invite());
    EXPECT_TRUE(logged("===>> INVITE : 0 [TRUE]"));
    EXPECT_TRUE(logged("===>> INVITE : 1 [FALSE]"));
    EXPECT_TRUE(map->invite.Get_Visible()) << "the list stays open";
    calls.clear();
    back();
    Settle();
    // Closing shows the map again but does not call Popup_Show, so the map's popup queue is not
    // continued as it is after the friends list.
    EXPECT_EQ("Main.Set_Show 0", calls.joined());
}

}  // namespace
}  // namespace popup_test
