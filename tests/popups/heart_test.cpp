// The hearts popup on its three hosts: what it shows, the refill, asking friends, the jewel bar.
#include <gtest/gtest.h>

#include <cstring>

#include "Popup_Fixture.h"

namespace popup_test {
namespace {

using eng::Vec2;

// The popup is placed on a fake map, stage or event host, and the tests judge it by the host calls
// collected in the calls log. A test clears that log after the opening when only the later calls
// matter.
class Heart_Test : public Popup_Test {
protected:
    // Writes one friend into the global resource table at the given index. snprintf cuts a name or
    // id that is longer than its field and still ends it with a zero.
    static void Add_Friend(int index, const char* id, int stage = 10) {
        Facebook_Info f;
        std::snprintf(f.m_Name, sizeof f.m_Name, "Friend %d", index);
        std::snprintf(f.m_ID, sizeof f.m_ID, "%s", id);
        f.m_Stage = stage;
        g_Resource.Set_Facebook_Info(index, f);
    }
    std::string Label_Text(eng::Node* parent, int tag) const {
        auto* l = dynamic_cast<eng::Label*>(parent ? parent->childByTag(tag) : nullptr);
        return l ? l->text() : "<none>";
    }
};

TEST_F(Heart_Test, OpeningShowsWhatTheHeartsCallFor) {
    // message is an index into the text table, and mode is the number the map's Set_Hide must
    // receive: 2 for the empty type, 0 for the other two.
    struct Case {
        int hearts, type;
        int message;
        bool refill, countdown;
        int mode;
    };
    const Case kCases[] = {
        {0, Popup_Heart::TYPE_EMPTY, 15, true, true, 2},
        {3, Popup_Heart::TYPE_SOME, 14, false, true, 0},
        {5, Popup_Heart::TYPE_FULL, 14, false, false, 0},
    };
    for (const Case& c : kCases) {
        g_Info.Set_Heart(c.hearts);
        ASSERT_EQ(c.type, Popup_Heart::Type_Of_Hearts(c.hearts));
        calls.clear();
        Fake_Main* map = Run_Host<Fake_Main>();
        // 1234.7 seconds are 20 minutes (1200 s) and 34.7 s. The fraction is dropped, which gives
        // the 20:34 expected below.
        map->heart_time = 1234.7f;
        map->heart.Set_Visible(true, c.type);
        Popup_Heart& heart = map->heart;
        // Read before any frame has run, so the panel is still at its start off the left edge.
        // After Settle it must rest at x = 240, at the same height.
        EXPECT_EQ(Vec2(-420, 380), heart.Get_Panel()->position());
        EXPECT_EQ(g_TEXT.Get_Text(c.message), heart.Get_Message()->text()) << c.hearts;
        EXPECT_EQ(c.refill, heart.Get_Refill()->visible()) << c.hearts;
        EXPECT_EQ(c.refill, heart.Get_Refill()->isEnabled());
        EXPECT_EQ(c.countdown, heart.Get_Countdown()->visible()) << c.hearts;
        EXPECT_EQ(g_TEXT.Get_Text(13), Label_Text(heart.Get_Panel(), 1000));
        EXPECT_EQ(g_TEXT.Get_Text(16), Label_Text(heart.Get_Refill(), 1000));
        EXPECT_EQ(g_TEXT.Get_Text(17), Label_Text(heart.Get_Ask(), 1000));
        EXPECT_EQ("Main.Set_Hide " + std::to_string(c.mode), calls.joined());
        EXPECT_EQ(nullptr, heart.Get_Jewel_Bar()) << "the map shows its own jewels";
        // One frame is run before the text is read, because the countdown takes its time from the
        // host's heart_time while the popup updates.
        step(1, 10);
        if (c.countdown) { EXPECT_EQ("20:34", heart.Get_Countdown()->text()); }
        Settle();
        EXPECT_EQ(Vec2(240, 380), heart.Get_Panel()->position());
    }
}

TEST_F(Heart_Test, ARefillOnTheMapChargesNineJewelsOnce) {
    g_Info.Set_Heart(0);
    g_Info.Set_Jewel(20);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->heart.Set_Visible(true, Popup_Heart::TYPE_EMPTY);
    Settle();
    // From here the log holds only what the refill and the closing cause.
    calls.clear();
    const int saves = Saves();
    Press(map->heart.Get_Refill());
    // A second charge would leave 2 jewels instead of 20 - 9 = 11. The back key that follows must
    // not close the popup a second time either.
    Press(map->heart.Get_Refill());  // during the closing slide
    back();
    Settle();
    EXPECT_EQ(11, g_Info.Get_Jewel());
    EXPECT_EQ(5, g_Info.Get_Heart());
    // The order counts: jewels and hearts are passed to the map first, and the map is given back
    // last, when the popup has gone.
    EXPECT_EQ("Main.Set_Jewel 11, Main.Set_Heart 5 1, Main.Set_Show 2", calls.joined());
    EXPECT_EQ(saves + 2, Saves()) << "the map's Set_Heart saves, then the popup";
    EXPECT_FALSE(map->heart.Get_Visible());
    EXPECT_NEAR(static_cast<double>(clock().seconds()), static_cast<double>(g_Info.Load_Heart()), 1.0)
        << "the refill period begins now";
}

TEST_F(Heart_Test, ARefillOverAStageGivesTheFailedResultBack) {
    g_Info.Set_Heart(0);
    // Exactly the price of nine, the smallest balance that still buys a refill; it must end at 0
    // and not open the offer.
    g_Info.Set_Jewel(9);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    stage->heart.Set_Visible(true, Popup_Heart::TYPE_EMPTY);
    EXPECT_TRUE(calls.lines.empty()) << "the stage is not asked to hide";
    eng::Sprite* bar = stage->heart.Get_Jewel_Bar();
    ASSERT_NE(nullptr, bar);
    // Over a stage the popup brings its own jewel bar, and the bar hangs on the stage rather than
    // on the popup.
    EXPECT_EQ(stage, bar->parent());
    EXPECT_EQ(102, bar->localZ());
    EXPECT_EQ(Vec2(100, 740), bar->position());
    EXPECT_TRUE(bar->visible());
    Settle();
    // The clock moves on so that the refill time checked below can only be that of the press. A
    // time taken at the opening would be 100 s off, far outside the tolerance of 1 s.
    clock().advanceSeconds(100);
    Press(stage->heart.Get_Refill());
    Settle();
    EXPECT_EQ(0, g_Info.Get_Jewel());
    EXPECT_EQ(5, g_Info.Get_Heart());
    EXPECT_NEAR(static_cast<double>(clock().seconds()), static_cast<double>(g_Info.Load_Heart()), 1.0);
    // The log is not cleared in this test, so this single line covers the opening, the refill and
    // the closing together.
    EXPECT_EQ("Result_Fail.Set_Visible 1", calls.joined());
    EXPECT_FLOAT_EQ(0, bar->scale()) << "the jewel bar shrank away";
}

TEST_F(Heart_Test, TooFewJewelsOpenTheOfferAndTheBackKeyClosesItFirst) {
    g_Info.Set_Heart(0);
    // One jewel short of the price, the largest balance that is still refused.
    g_Info.Set_Jewel(8);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->heart.Set_Visible(true, Popup_Heart::TYPE_EMPTY);
    Settle();
    Press(map->heart.Get_Refill());
    Popup_Jewel_Quick* quick = map->heart.Get_Popup_Jewel_Quick();
    ASSERT_TRUE(quick->Get_Visible());
    EXPECT_EQ(2, quick->Get_Product()) << "need 9: the 10-jewel pack";
    // The offer hides only the hearts panel. The popup itself stays open, which gives the first
    // back key something to return to, and no jewel has been taken.
    EXPECT_FALSE(map->heart.Get_Panel()->visible());
    EXPECT_TRUE(map->heart.Get_Visible());
    EXPECT_EQ(8, g_Info.Get_Jewel());

    calls.clear();
    back();
    EXPECT_FALSE(quick->Get_Visible());
    EXPECT_TRUE(map->heart.Get_Panel()->visible());
    EXPECT_TRUE(calls.lines.empty());
    // With the offer gone the second back key reaches the hearts popup, and only now is the map
    // given back.
    back();
    Settle();
    EXPECT_FALSE(map->heart.Get_Visible());
    EXPECT_EQ("Main.Set_Show 2", calls.joined());
}

TEST_F(Heart_Test, AHeartThatReturnsWhileShowingHidesTheCountdown) {
    g_Info.Set_Heart(4);
    Fake_Event* event = Run_Host<Fake_Event>();
    // 61.9 seconds are one minute and 1.9 s, shown as 01:01 with the fraction dropped.
    event->heart_time = 61.9f;
    event->heart.Set_Visible(true, Popup_Heart::TYPE_SOME);
    EXPECT_EQ("Event.Set_Hide 0", calls.joined());
    step(1, 10);
    EXPECT_EQ("01:01", event->heart.Get_Countdown()->text());
    EXPECT_TRUE(event->heart.Get_Countdown()->visible());
    event->heart_time = 0;
    step(1, 10);
    EXPECT_EQ("01:01", event->heart.Get_Countdown()->text()) << "no time: the text stays";
    // The countdown follows the current number of hearts, while the message follows the type
    // passed at the opening. Going from 4 to 5 hearts with TYPE_SOME tells the two apart.
    g_Info.Set_Heart(5);
    step(1, 10);
    EXPECT_FALSE(event->heart.Get_Countdown()->visible());
    EXPECT_EQ(g_TEXT.Get_Text(14), event->heart.Get_Message()->text()) << "the type is fixed at opening";
    // A single child after the change from 4 to 5 shows that the old content was not left beside
    // the new.
    EXPECT_EQ(1, event->heart.Get_Heart_Count().Get_Container()->children().size());
    ASSERT_NE(nullptr, event->heart.Get_Jewel_Bar());
    EXPECT_EQ(event, event->heart.Get_Jewel_Bar()->parent());
}

TEST_F(Heart_Test, AskingFriendsSignedInOpensTheListAndComesBack) {
    // Sets what the platform will answer when asked about the sign-in. It has to be in place
    // before the ask button is pressed, as that press picks the friends list or the login prompt.
    host().Answer("IsFaceBook", 1);
    Add_Friend(1, "f1");
    Add_Friend(2, "f2");
    g_Info.Set_Heart(2);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->heart.Set_Visible(true, Popup_Heart::TYPE_SOME);
    Settle();
    calls.clear();
    Press(map->heart.Get_Ask());
    Settle();
    EXPECT_FALSE(map->heart.Get_Visible());
    ASSERT_TRUE(map->friends.Get_Visible());
    // This pointer leads the friends list back to the hearts popup when it closes. It is null
    // again after the return, so a later ordinary opening is not taken for a request.
    EXPECT_EQ(&map->heart, map->friends.Get_Popup_Heart()) << "request mode";
    EXPECT_EQ("Main.Set_Hide 0", calls.joined()) << "the map is not given back in between";

    calls.clear();
    g_Info.Set_Heart(1);
    map->friends.Callback_Close(nullptr);
    Settle();
    EXPECT_TRUE(map->heart.Get_Visible());
    EXPECT_EQ(Popup_Heart::TYPE_SOME, map->heart.Get_Type());
    EXPECT_EQ(nullptr, map->friends.Get_Popup_Heart());
    // The map is given back and at once hidden again, because the hearts popup reopens as the list
    // goes away.
    EXPECT_EQ("Main.Set_Show 0, Main.Set_Hide 0", calls.joined()) << "no lobby popup follows";
}

TEST_F(Heart_Test, AskingFriendsWithoutTheListOrSignedOut) {
    // The event map has no friends list: only the sound.
    host().Answer("IsFaceBook", 1);
    {
        g_Info.Set_Heart(3);
        Fake_Event* event = Run_Host<Fake_Event>();
        event->heart.Set_Visible(true, Popup_Heart::TYPE_SOME);
        Settle();
        calls.clear();
        Press(event->heart.Get_Ask());
        Settle();
        EXPECT_TRUE(event->heart.Get_Visible());
        EXPECT_TRUE(calls.lines.empty());
    }
    // Signed out on the map: the login prompt replaces the hearts popup at once.
    host().Answer("IsFaceBook", 0);
    {
        Fake_Main* map = Run_Host<Fake_Main>();
        map->heart.Set_Visible(true, Popup_Heart::TYPE_SOME);
        Settle();
        calls.clear();
        Press(map->heart.Get_Ask());
        // Checked without letting time pass: here the hearts popup vanishes at once instead of
        // sliding out.
        EXPECT_FALSE(map->heart.Get_Visible());
        EXPECT_TRUE(map->facebook.Get_Visible());
        EXPECT_EQ("Main.Set_Show 0, Main.Set_Hide 0", calls.joined());
        calls.clear();
        Settle();
        back();
        EXPECT_FALSE(map->facebook.Get_Visible());
        EXPECT_FALSE(map->heart.Get_Visible()) << "closed for good";
        EXPECT_EQ("Main.Set_Show 0", calls.joined());
    }
    // Signed out over a stage: the prompt blanks the hearts popup and gives it back.
    {
        g_Info.Set_Heart(0);
        Fake_Stage* stage = Run_Host<Fake_Stage>();
        stage->heart.Set_Visible(true, Popup_Heart::TYPE_EMPTY);
        Settle();
        Press(stage->heart.Get_Ask());
        ASSERT_TRUE(stage->facebook.Get_Visible());
        EXPECT_EQ(Popup_Facebook::COVER_HEART, stage->facebook.Get_Covered());
        EXPECT_FALSE(stage->heart.Get_Panel()->visible());
        // The menu is switched off along with the hidden panel, so the buttons beneath the prompt
        // cannot be pressed. Closing the prompt must undo both.
        EXPECT_FALSE(stage->heart.Get_Menu()->isEnabled());
        EXPECT_TRUE(stage->heart.Get_Jewel_Bar()->visible()) << "the jewel bar stays";
        Press(stage->facebook.Get_Close());
        EXPECT_TRUE(stage->heart.Get_Panel()->visible());
        EXPECT_TRUE(stage->heart.Get_Menu()->isEnabled());
        EXPECT_EQ(Popup_Facebook::COVER_NONE, stage->facebook.Get_Covered());
    }
}

}  // namespace
}  // namespace popup_test
