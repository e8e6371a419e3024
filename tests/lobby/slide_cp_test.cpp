// The world map's side drawer: its tabs, the character list and the friends' posts.
#include <cstdio>

#include "Lobby_Fixture.h"

namespace lobby_test {
namespace {

using eng::Vec2;

// Runs the world map with its side drawer and drives the drawer by taps, drags and direct calls. A
// tab tap slides the drawer in and turns map input off; choosing an unlocked character, or
// releasing left of the drawer, slides it out again. The post tests sign in, put friends and posts
// into g_Resource and then accept posts by their check marks. Progress must be set before Run_Map,
// while posts are added after it, so they reach a map that is already running.
class Slide_CP_Test : public Lobby_Test {
protected:
    // Senders repeat after three friends: post 3 comes from friend00 again. The call with index -1
    // follows the last post, and the frame after it lets the map take the list in before a test
    // looks at the rows.
    Scene_Main* Signed_In_Map(int posts, int type = 1) {
        host().Answer("IsFaceBook", 1);
        for (int k = 0; k < 3; ++k) {
            Facebook_Info f;
            std::snprintf(f.m_ID, sizeof f.m_ID, "friend%02d", k);
            std::snprintf(f.m_Name, sizeof f.m_Name, "Name%d", k);
            f.m_Stage = k == 0 ? 5 : 500;  // others far away: no marker
            g_Resource.Set_Facebook_Info(k, f);
        }
        g_Info.Set_Stage(5);
        g_Info.Set_Stage_Select(5);
        g_Info.Set_Review(1);
        Scene_Main* map = Run_Map();
        for (int j = 0; j < posts; ++j) {
            char id[16];
            std::snprintf(id, sizeof id, "friend%02d", j % 3);
            g_Resource.Set_Post_Info(j, id, type);
        }
        g_Resource.Set_Post_Info(-1, "", 0);
        step(1, 10);
        return map;
    }

    // The wait lets the slide end; a tap sent during it would miss the rows, whose screen places
    // are still moving.
    void Tap_Tab(eng::Sprite* tab) {
        tap(Screen_Of(tab));
        Settle(0.6);
    }
};

TEST_F(Slide_CP_Test, CharactersUnlockByChapterReached) {
    // A chapter has 60 stages, so 59 is the last value that leaves the second character locked and
    // 60 the first that unlocks it.
    for (int reached : {59, 60}) {
        g_Info.Set_Stage(reached);
        g_Info.Set_Stage_Select(reached);
        Scene_Main* map = Run_Map();
        Slide_CP* panel = map->Get_Slide_CP();
        EXPECT_TRUE(panel->Get_Char_Slot(0).m_bUnlock);
        EXPECT_EQ(reached == 60, panel->Get_Char_Slot(1).m_bUnlock);
        EXPECT_EQ(reached == 60, panel->Get_Char_Slot(1).m_pBtn->visible());
        EXPECT_FALSE(panel->Get_Char_Slot(2).m_bUnlock);
        EXPECT_EQ(reached == 60 ? "btn_vupbill.png" : "btn_hana.png", panel->Get_Char_Tab()->frameName());
    }
}

TEST_F(Slide_CP_Test, CharacterTabOpensTheListAndAChoiceChangesTheChapter) {
    g_Info.Set_Stage(130);
    g_Info.Set_Stage_Select(130);
    // Three stars on stages 0 to 59 fill the first character's count, 60 * 3 = 180, and leave the
    // second at 0.
    for (int i = 0; i < 60; ++i) g_Info.Set_Map_Rank(static_cast<uint16_t>(i), 3);
    Scene_Main* map = Run_Map();
    Slide_CP* panel = map->Get_Slide_CP();
    Tap_Tab(panel->Get_Char_Tab());
    ASSERT_TRUE(panel->Get_Show());
    EXPECT_EQ(Vec2(138, 400), panel->Get_Panel()->position());
    EXPECT_TRUE(panel->Get_Char_Layer()->visible());
    EXPECT_EQ("180/180", panel->Get_Char_Slot(0).m_pStar_Label->text());
    EXPECT_EQ("0/180", panel->Get_Char_Slot(1).m_pStar_Label->text());
    EXPECT_FALSE(map->Get_Map_Input()) << "the map dims under the drawer";
    EXPECT_FLOAT_EQ(1, panel->Get_Char_Tab()->scale()) << "mode 1 keeps the tabs";

    // A locked character cannot be chosen.
    tap(Screen_Of(panel->Get_Char_Slot(3).m_pBoard));
    // Stage 130 lies in chapter 2, so slots 0 to 2 are open and slot 3 is the first locked one.
    // The drawer stays open after the refused tap, and the next steps rely on that.
    Settle(0.3);
    EXPECT_EQ(2, map->Get_Chapter());
    EXPECT_TRUE(panel->Get_Show());
    // A drag of 5 units or more cancels a press.
    const Vec2 row1 = Screen_Of(panel->Get_Char_Slot(1).m_pBoard);
    // The 6 units are just past the limit. The drag starts on an unlocked row, so a press that was
    // not cancelled would show as a change to chapter 1.
    drag(row1, row1 + Vec2(0, 6), 3);
    Settle(0.3);
    EXPECT_EQ(2, map->Get_Chapter());
    tap(Screen_Of(panel->Get_Char_Slot(1).m_pBoard));
    Settle(0.5);
    EXPECT_EQ(1, map->Get_Chapter());
    EXPECT_FALSE(panel->Get_Show());
    EXPECT_EQ(Vec2(485, 400), panel->Get_Panel()->position());
    EXPECT_TRUE(map->Get_Map_Input());
    EXPECT_FLOAT_EQ(0, map->Get_Map_Layer()->positionY()) << "shown from its bottom";
}

TEST_F(Slide_CP_Test, ReleaseLeftOfTheOpenDrawerClosesIt) {
    Scene_Main* map = Run_Map();
    Slide_CP* panel = map->Get_Slide_CP();
    Tap_Tab(panel->Get_Char_Tab());
    ASSERT_TRUE(panel->Get_Show());
    tap(Vec2(60, 300));
    Settle(0.3);
    EXPECT_FALSE(panel->Get_Show());
    EXPECT_FALSE(map->Get_Popup_Play()->Get_Visible()) << "the map under it took nothing";
}

TEST_F(Slide_CP_Test, TabsDoNothingWhileAResultIsPendingOrAPopupShows) {
    Scene_Main* map = Run_Map();
    Slide_CP* panel = map->Get_Slide_CP();
    g_Info.Set_Result_Last(2);
    // The handler is called directly, so it is the handler's own check that is tested and not the
    // routing of touches.
    panel->Touch_Charater();
    EXPECT_FALSE(panel->Get_IsMove());
    // The result is cleared first, so that the open popup alone can stop the second call.
    g_Info.Set_Result_Last(0);
    map->Get_Popup_Play()->Set_Visible(true, 1);
    panel->Touch_Charater();
    EXPECT_FALSE(panel->Get_IsMove());
}

TEST_F(Slide_CP_Test, PostsArriveAndAreAccepted) {
    const struct {
        int hearts, type;
        bool signedIn;
        int expected;
        bool restart;
        const char* call;
    } kCases[] = {
        {4, 1, true, 5, true, "gsMsgRemove"},        {2, 3, true, 3, false, "gsMsgRemove"}, {5, 1, true, 5, true, "gsMsgRemove"},
        {2, 2, true, 2, false, "gsMsgReplyRequest"}, {2, 1, false, 3, false, nullptr},
    };
    // Types 1 and 3 give one heart, up to 5, and remove the post on the host; type 2 gives none
    // and sends a reply instead. The heart time restarts when the count ends at 5: 4 becomes 5 and
    // restarts, 2 becomes 3 and does not.
    for (const auto& c : kCases) {
        g_Resource.Clear_Social();
        host().Clear();
        g_Info.Set_Heart(c.hearts);
        // Stores a heart time other than the present one, so that the comparison with the clock
        // below can tell a restart from an untouched time.
        g_Info.Save_Heart(-600);
        Scene_Main* map = Signed_In_Map(1, c.type);
        Slide_CP* panel = map->Get_Slide_CP();
        ASSERT_TRUE(panel->Get_Post_Slot(0).m_pRow->visible());
        EXPECT_EQ(c.type, panel->Get_Post_Slot(0).m_Type);
        EXPECT_STREQ("Name0", panel->Get_Post_Slot(0).m_Name);
        EXPECT_EQ(eng::HAlign::Left, panel->Get_Post_Slot(0).m_pText->halign()) << "a two-line post keeps one left edge";
        EXPECT_EQ(c.type != 2, panel->Get_Post_Slot(0).m_pHeart && panel->Get_Post_Slot(0).m_pHeart->visible());
        Tap_Tab(panel->Get_Post_Tab());
        ASSERT_TRUE(panel->Get_Post_Layer()->visible());
        // Signed_In_Map answers 1 for every case, so signing out has to come after it. The heart
        // is still given then, but the host gets no call.
        if (!c.signedIn) host().Answer("IsFaceBook", 0);
        tap(Screen_Of(panel->Get_Post_Slot(0).m_pCheck));
        step(1, 10);
        EXPECT_EQ(c.expected, g_Info.Get_Heart()) << c.hearts << " type " << c.type;
        EXPECT_EQ(c.restart, g_Info.Load_Heart() == clock().seconds()) << c.hearts << " type " << c.type;
        // The null test comes first because building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(c.call && std::string(c.call) == "gsMsgRemove" ? 1 : 0, host().Count("gsMsgRemove"));
        EXPECT_EQ(c.call && std::string(c.call) == "gsMsgReplyRequest" ? 1 : 0, host().Count("gsMsgReplyRequest"));
        EXPECT_FALSE(panel->Get_Post_Slot(0).m_pRow->visible());
        // Type 0 marks an empty post slot.
        EXPECT_EQ(0, g_Resource.Get_Post_Info(0)->m_Type);
        EXPECT_TRUE(panel->Get_No_Post()->visible());
        EXPECT_NE(nullptr, test::Find_Node(panel->Get_Post_Count()->Get_Container(), "frame:no_wb_00.png"));
        back();
        Settle(0.3);
    }
}

TEST_F(Slide_CP_Test, AcceptedPostsCloseTheGapAndLongListsScroll) {
    Scene_Main* map = Signed_In_Map(5);
    Slide_CP* panel = map->Get_Slide_CP();
    EXPECT_FLOAT_EQ(0, panel->Get_Post_Slid()->Get_Limit()) << "five posts fit";
    Tap_Tab(panel->Get_Post_Tab());
    tap(Screen_Of(panel->Get_Post_Slot(2).m_pCheck));
    step(1, 10);
    EXPECT_EQ(4, g_Resource.Get_Post_Count());
    // Slots keep their index and only the rows move: rows are 90 apart from 685 down, so with slot
    // 2 gone slot 3 goes to 505 and slot 4 to 415.
    EXPECT_EQ(Vec2(157, 685 - 90 * 2), panel->Get_Post_Slot(3).m_pRow->position());
    EXPECT_EQ(Vec2(157, 685 - 90 * 3), panel->Get_Post_Slot(4).m_pRow->position());
    EXPECT_EQ(Vec2(157, 685), panel->Get_Post_Slot(0).m_pRow->position());
    EXPECT_NE(nullptr, test::Find_Node(panel->Get_Post_Count()->Get_Container(), "frame:no_wb_04.png"));

    // Clears the four posts left over, so that the second map holds exactly nine.
    g_Resource.Clear_Social();
    Scene_Main* longer = Signed_In_Map(9);
    EXPECT_FLOAT_EQ(80, longer->Get_Slide_CP()->Get_Post_Slid()->Get_Limit());
}

TEST_F(Slide_CP_Test, PostTextsTakeTheNameOnlyWhereTheTextHasOnePlace) {
    // The percent signs in the name must come out unchanged. If the name were used as a format
    // string, %d and %n would be read as conversions with no arguments behind them.
    const std::string text = Slide_CP::Post_Text(1, "Ann %d %n");
    EXPECT_NE(std::string::npos, text.find("Ann %d %n")) << text;
    EXPECT_EQ(std::string::npos, text.find("%s")) << text;
    EXPECT_EQ(0u, Slide_CP::Post_Text(1, "Bo").find("Bo")) << "the name takes the text's one place";
    EXPECT_EQ(Slide_CP::Post_Text(3, "Bo"), Slide_CP::Post_Text(1, "Bo"));
    EXPECT_NE(Slide_CP::Post_Text(2, "Bo"), Slide_CP::Post_Text(1, "Bo"));
}

}  // namespace
}  // namespace lobby_test
