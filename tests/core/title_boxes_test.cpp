// The terms box and the social login box on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Core_Test.h"
#include "Title_Harness.h"
#include "engine/shape.h"

namespace test {
namespace {

using eng::Vec2;

// A terms file of `lines` lines "line N", optionally followed by "[END]" and more text.
std::string Terms_Text(int lines, bool end) {
    std::string s;
    for (int i = 0; i < lines; ++i) s += "line " + std::to_string(i) + "\r\n";
    if (end) s += "[END]\r\nnot shown\r\n";
    return s;
}

// Expected label text for lines from up to, but not including, to. The CR LF of the file becomes a
// single LF, and the last line ends in one too.
std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += "line " + std::to_string(i) + "\n";
    return s;
}

class Box_Terms_Test : public Title_Harness {
protected:
    void SetUp() override {
        Title_Harness::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        host_ = eng::create<eng::Node>();
        scene_->addChild(host_);
    }

    // The box built from a file with this content, centred at (240, 400).
    void Build(int kind, const std::string& content) {
        const std::string path = writable() + "Terms_Test.txt";
        Write_File(path, content);
        box_.Init_SS_Box_Shop(host_, kind, "Terms", path.c_str(), 240, 400, 1);
    }

    eng::Scene* scene_ = nullptr;
    eng::Node* host_ = nullptr;
    Box_Terms box_;
};

TEST_F(Box_Terms_Test, LongTextIsSplitInLabelsOfEightyLinesStackedWithoutGaps) {
    Build(Box_Terms::KIND_SPLIT, Terms_Text(200, true));
    EXPECT_EQ(200, box_.Get_Line_Count());
    eng::Label* l[3] = {box_.Get_Text_Label(0), box_.Get_Text_Label(1), box_.Get_Text_Label(2)};
    ASSERT_TRUE(l[0] && l[1] && l[2]);
    EXPECT_EQ(Lines(0, 80), l[0]->text());
    EXPECT_EQ(Lines(80, 160), l[1]->text());
    EXPECT_EQ(Lines(160, 200), l[2]->text());
    EXPECT_EQ(Vec2(210, 225), l[0]->position());
    // Without a real height the stacking check below would pass with all labels on the same spot.
    EXPECT_GT(l[0]->contentSize().h, 0);
    for (int i = 1; i < 3; ++i) {
        // The anchor is at the top centre, so a label reaches down from its position and the next
        // one starts at that y minus the height.
        EXPECT_FLOAT_EQ(l[i - 1]->positionY() - l[i - 1]->contentSize().h, l[i]->positionY()) << "label " << i;
        EXPECT_FLOAT_EQ(210, l[i]->positionX());
    }
    for (eng::Label* label : l) {
        EXPECT_EQ(Vec2(0.5f, 1), label->anchor());
        EXPECT_FLOAT_EQ(16, label->fontSize());
        EXPECT_FLOAT_EQ(380, label->contentSize().w);
        EXPECT_EQ(box_.Get_Content(), label->parent());
    }
    // The default limit follows from the line count, 200 * 13 = 2600; Set_Height replaces it.
    EXPECT_FLOAT_EQ(200 * 13, box_.Get_Height()) << "until the title sets its own limit";
}

TEST_F(Box_Terms_Test, SingleKindKeepsEveryLineInOneLabel) {
    Build(Box_Terms::KIND_SINGLE, Terms_Text(200, true));
    ASSERT_NE(nullptr, box_.Get_Text_Label(0));
    EXPECT_EQ(Lines(0, 200), box_.Get_Text_Label(0)->text());
    EXPECT_EQ(nullptr, box_.Get_Text_Label(1));
    EXPECT_EQ(nullptr, box_.Get_Text_Label(2));
}

struct Text_Case {
    const char* name;
    std::string content;
    int lines;
    std::string first;  // first label
    bool second;        // a second label exists
};

TEST_F(Box_Terms_Test, TextEndsAtItsEndLine) {
    const std::string longLine(20000, 'x');
    // Counted lines and shown lines can differ. Exactly 80 lines already open a second label,
    // while 79 do not. A last line without a line break still counts and gets an LF, and the
    // overlong line counts as one of two although only "next" is shown.
    const Text_Case kCases[] = {
        {"end line", "a\r\n[END]\r\nb\r\n", 1, "a\n", false},
        {"no end line", "a\r\nb", 2, "a\nb\n", false},
        {"end line with spaces is text", "a\r\n[END] \r\n", 2, "a\n[END] \n", false},
        {"exactly eighty", Terms_Text(80, false), 80, Lines(0, 80), true},
        {"seventy-nine", Terms_Text(79, false), 79, Lines(0, 79), false},
        {"empty", "", 0, "", false},
        // A line too long for the line buffer is cut; cut, it no longer fits the label's text.
        {"overlong line", longLine + "\r\nnext\r\n", 2, "next\n", false},
    };
    for (const Text_Case& c : kCases) {
        Box_Terms box;
        const std::string path = writable() + "Terms_Case.txt";
        Write_File(path, c.content);
        box.Init_SS_Box_Shop(host_, Box_Terms::KIND_SPLIT, "T", path.c_str(), 240, 400, 1);
        EXPECT_EQ(c.lines, box.Get_Line_Count()) << c.name;
        // Label 0 is used without a null check, since it exists even when the file has no lines.
        EXPECT_EQ(c.first, box.Get_Text_Label(0)->text()) << c.name;
        EXPECT_EQ(c.second, box.Get_Text_Label(1) != nullptr) << c.name;
    }
}

TEST_F(Box_Terms_Test, MissingFileGivesAnEmptyBoxThatStillWorks) {
    box_.Init_SS_Box_Shop(host_, Box_Terms::KIND_SPLIT, "Terms", "No_Such_Terms.txt", 240, 400, 1);
    EXPECT_EQ(0, box_.Get_Line_Count());
    EXPECT_EQ("", box_.Get_Text_Label(0)->text());
    EXPECT_TRUE(box_.Get_Visible());
    box_.Callback_Button(nullptr);
    EXPECT_TRUE(box_.Get_Agree());
}

TEST_F(Box_Terms_Test, PanelClipAndButtonSitWhereTheTitleExpects) {
    Build(Box_Terms::KIND_SPLIT, Terms_Text(3, true));
    eng::Sprite* panel = box_.Get_Panel();
    EXPECT_EQ(host_, panel->parent());
    EXPECT_EQ(1, panel->localZ());
    EXPECT_EQ(eng::Rect(0, 0, 420, 320), panel->textureRect());
    EXPECT_EQ(eng::Color3(244, 237, 200), panel->color());
    eng::Node* clip = box_.Get_Content()->parent();
    // The static_cast below does not check the type, so a wrong type has to stop the test here.
    ASSERT_STREQ("ClipNode", clip->typeName());
    EXPECT_EQ(Vec2(0, 10), clip->position());
    auto* stencil = static_cast<eng::ClipNode*>(clip)->stencil();
    ASSERT_EQ(1u, stencil->polygons().size());
    EXPECT_EQ(eng::Rect(0, 10, 430, 240), stencil->boxes()[0]);
    EXPECT_EQ(Vec2(225, 0), box_.Get_Button()->position());
    EXPECT_EQ(Vec2(40, 35), box_.Get_Check_Box()->position());
    EXPECT_EQ("checkbox_off.png", box_.Get_Check_Box()->frameName());
    int edges = 0;
    // Counts only direct children whose type name is exactly Sprite, so a plain sprite added
    // straight to the panel changes the total.
    for (eng::Node* c : panel->children()) edges += std::string(c->typeName()) == "Sprite" ? 1 : 0;
    EXPECT_EQ(4, edges) << "the popup frame";
}

TEST_F(Box_Terms_Test, FlingFromADragDecaysAndStops) {
    Build(Box_Terms::KIND_SPLIT, Terms_Text(200, true));
    box_.Set_Height(12500);
    box_.Touch_Down({240, 380});
    clock().advanceMillis(500);
    box_.Touch_Move({240, 480});
    EXPECT_FLOAT_EQ(100, box_.Get_Content()->positionY());
    box_.Touch_Up({240, 480});
    // Release speed is distance over time, times 0.05: 100 / 0.5 = 200, and 200 * 0.05 = 10. The
    // clock is moved by hand to fix the elapsed time.
    EXPECT_FLOAT_EQ(10, box_.Get_Speed()) << "100 units up in 0.5 s";

    const float dt = 1.0f / 60;
    box_.Process(dt);
    EXPECT_NEAR(10 * (1 - 5 * dt), box_.Get_Speed(), 1e-4);
    // The decay comes before the move: with dt = 1/60 the speed drops from 10 to about 9.17, and
    // that lower speed is added as it is, not multiplied by dt, taking the content from 100 to
    // about 109.17.
    EXPECT_NEAR(100 + 10 * (1 - 5 * dt), box_.Get_Content()->positionY(), 1e-3);
    for (int i = 1; i < 8; ++i) box_.Process(dt);
    // Eight steps multiply by 11/12 each: 10 * (11/12)^8 is about 4.99.
    EXPECT_NEAR(5, box_.Get_Speed(), 0.05) << "halved in about 0.13 s";

    // A touch outside the band neither drags nor stops the fling.
    const float before = box_.Get_Speed();
    box_.Touch_Down({240, 100});
    box_.Touch_Move({240, 900});
    EXPECT_FLOAT_EQ(before, box_.Get_Speed());

    // The step limit makes a speed that never reaches exactly 0 fail below instead of looping
    // forever.
    for (int i = 0; i < 2000 && box_.Get_Speed() != 0; ++i) box_.Process(dt);
    EXPECT_EQ(0.0f, box_.Get_Speed());
    const float rest = box_.Get_Content()->positionY();
    box_.Process(dt);
    EXPECT_EQ(rest, box_.Get_Content()->positionY());
}

TEST_F(Box_Terms_Test, ContentStaysBetweenZeroAndTheLimit) {
    Build(Box_Terms::KIND_SINGLE, Terms_Text(200, true));
    box_.Set_Height(3556);
    box_.Touch_Down({240, 300});
    box_.Touch_Move({240, 300 + 9000});
    EXPECT_FLOAT_EQ(3556, box_.Get_Content()->positionY());
    box_.Touch_Move({240, -9000});
    EXPECT_FLOAT_EQ(0, box_.Get_Content()->positionY());
    // A flick down at the bottom: the fling pushes against 0 and stays there.
    box_.Touch_Up({240, 260});
    // The speed is measured from touch-down to lift, 300 to 260, and so is negative. Measured from
    // the last move at -9000 it would be positive.
    EXPECT_LT(box_.Get_Speed(), 0);
    box_.Process(1.0f / 60);
    EXPECT_FLOAT_EQ(0, box_.Get_Content()->positionY());
    // A lift in the same millisecond as the touch counts as 0.1 s.
    box_.Touch_Down({240, 300});
    box_.Touch_Up({240, 310});
    // Ten units up in 0.1 s is 100 per second, times 0.05 gives 5; the two minus signs cancel.
    EXPECT_FLOAT_EQ(-10 / 0.1f * -0.05f, box_.Get_Speed());
}

TEST_F(Box_Terms_Test, BandAroundThePanelDecidesWhatDrags) {
    Build(Box_Terms::KIND_SINGLE, Terms_Text(200, true));
    box_.Set_Height(3556);
    struct Band_Case {
        Vec2 at;
        bool drags;
    };
    // The band is open at its edges: x strictly between 30 and 450, 210 to either side of the
    // panel's centre, and y strictly between 250 and 520, which is 150 below and 120 above 400.
    const Band_Case kCases[] = {
        {{240, 400}, true}, {{31, 400}, true},   {{449, 400}, true}, {{30, 400}, false},  {{450, 400}, false},
        {{240, 251}, true}, {{240, 250}, false}, {{240, 519}, true}, {{240, 520}, false},
    };
    for (const Band_Case& c : kCases) {
        box_.Touch_Down(c.at);
        box_.Touch_Move(c.at + Vec2(0, 50));
        const float y = box_.Get_Content()->positionY();
        box_.Touch_Up(c.at + Vec2(0, 50));
        EXPECT_EQ(c.drags, y == 50) << c.at.x << "," << c.at.y;
        // The content must be at 0 before the next case, as a drag is recognised by y being
        // exactly 50. Moving 50 down takes 50 back to 0, and after a case that did not drag the
        // lower end holds it at 0. Process is not run here, so the speed left by a lift moves
        // nothing.
        box_.Touch_Down({240, 400});
        box_.Touch_Move({240, 350});  // back to 0
        box_.Touch_Up({240, 350});
    }
}

TEST_F(Box_Terms_Test, AgreeButtonTicksAndUnticks) {
    Build(Box_Terms::KIND_SPLIT, Terms_Text(3, true));
    Tap_Node(box_.Get_Button());
    EXPECT_TRUE(box_.Get_Agree());
    EXPECT_EQ("checkbox_on.png", box_.Get_Check_Box()->frameName());
    Tap_Node(box_.Get_Button());
    EXPECT_FALSE(box_.Get_Agree());
    EXPECT_EQ("checkbox_off.png", box_.Get_Check_Box()->frameName());
    box_.Set_Visible(false);
    EXPECT_FALSE(box_.Get_Visible());
}

TEST_F(Box_Terms_Test, NothingHappensBeforeItIsBuilt) {
    // Init_SS_Box_Shop has not run, so nothing is built yet; each call has to return without
    // relying on the box's parts, and even Set_Visible(true) leaves the box not visible.
    Box_Terms box;
    box.Touch_Down({240, 400});
    box.Touch_Move({240, 500});
    box.Touch_Up({240, 500});
    box.Process(0.1f);
    box.Set_Visible(true);
    EXPECT_FALSE(box.Get_Visible());
    EXPECT_EQ(0.0f, box.Get_Speed());
}

// ---- the social login box ----

std::string g_Id;
// The pointer refers to the text inside g_Id and holds only until g_Id changes, so g_Id is set
// before g_Info gets this function.
const char* Player_Id() { return g_Id.c_str(); }

class Box_FaceBook_Test : public Title_Harness {
protected:
    void SetUp() override {
        Title_Harness::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        title_ = Scene_Title::create();
        scene_->addChild(title_);
    }
    // The box is reached through a real title, whose Get_Run changes with it: false while the box
    // is open, true once it is closed.
    Box_FaceBook& Box() { return *title_->Get_Box_FaceBook(); }

    eng::Scene* scene_ = nullptr;
    Scene_Title* title_ = nullptr;
};

TEST_F(Box_FaceBook_Test, EachStateShowsItsOwnParts) {
    // Opening the box builds its parts; without this step Set_State would have no effect.
    Box().Set_Visible(true);
    ASSERT_NE(nullptr, Box().Get_Panel());
    EXPECT_EQ(title_, Box().Get_Panel()->parent());
    EXPECT_EQ(100, Box().Get_Panel()->localZ());
    EXPECT_EQ(Vec2(240, 400), Box().Get_Panel()->position());
    EXPECT_NE(nullptr, Find_Node(Box().Get_Panel(), "text:FACEBOOK"));
    struct State_Case {
        int state;
        bool progress;
        Vec2 board;
        bool mark;
        const char* markFrame;
        bool ok, close;
        int text;
    };
    const State_Case kCases[] = {
        {Box_FaceBook::STATE_WAIT, true, {210, 65}, false, nullptr, false, true, 145},
        {Box_FaceBook::STATE_FAIL, false, {210, 180}, true, "mark_x.png", true, false, 147},
        {Box_FaceBook::STATE_SIGNED_IN, false, {210, 180}, true, "mark_check.png", true, false, 146},
    };
    for (const State_Case& c : kCases) {
        Box().Set_State(c.state);
        EXPECT_EQ(c.state, Box().Get_State());
        EXPECT_EQ(c.progress, Box().Get_Progress()->visible()) << c.state;
        EXPECT_TRUE(Box().Get_Board()->visible());
        EXPECT_EQ(c.board, Box().Get_Board()->position()) << c.state;
        EXPECT_EQ(c.mark, Box().Get_Mark()->visible()) << c.state;
        if (c.markFrame) { EXPECT_EQ(c.markFrame, Box().Get_Mark()->frameName()); }
        EXPECT_EQ(c.ok, Box().Get_Ok()->visible()) << c.state;
        EXPECT_EQ(c.close, Box().Get_Close()->visible()) << c.state;
        EXPECT_EQ(g_TEXT.Get_Text(c.text), Box().Get_Text()->text()) << c.state;
    }
    // Any other value is kept and changes nothing shown.
    Box().Set_State(7);
    EXPECT_EQ(7, Box().Get_State());
    EXPECT_EQ(g_TEXT.Get_Text(146), Box().Get_Text()->text());
}

TEST_F(Box_FaceBook_Test, OpeningTwiceBuildsOnceAndStartsWaitingAgain) {
    Box().Set_Visible(true);
    eng::Sprite* panel = Box().Get_Panel();
    // Leaves a state other than waiting, so that the check after reopening shows a real reset.
    Box().Set_State(Box_FaceBook::STATE_FAIL);
    Box().Set_Visible(false);
    EXPECT_FALSE(Box().Get_Visible());
    EXPECT_TRUE(title_->Get_Run());
    Box().Set_Visible(true);
    EXPECT_EQ(panel, Box().Get_Panel());
    EXPECT_EQ(1u, Find_All(title_, "text:FACEBOOK").size());
    EXPECT_EQ(Box_FaceBook::STATE_WAIT, Box().Get_State());
    EXPECT_FALSE(title_->Get_Run());
}

TEST_F(Box_FaceBook_Test, OkAndCloseCloseTheBox) {
    Box().Set_Visible(true);
    Tap_Node(Box().Get_Close());
    EXPECT_FALSE(Box().Get_Visible());
    EXPECT_TRUE(title_->Get_Run());
    Box().Set_Visible(true);
    // Reopening returns to waiting, where OK is hidden; the fail state shows the button before it
    // is tapped.
    Box().Set_State(Box_FaceBook::STATE_FAIL);
    Tap_Node(Box().Get_Ok());
    EXPECT_FALSE(Box().Get_Visible());
    EXPECT_TRUE(title_->Get_Run());
}

TEST_F(Box_FaceBook_Test, SignedInRearmsTheSaveReconciliationOnlyOnceBuilt) {
    host().Answer("IsFaceBook", 1);
    g_Id = "1234567890";
    g_Info.Set_Player_Id_Source(Player_Id);
    g_Info.Set_Stage(40);
    g_Info.Set_SAVE_SERVER_INFO(Save_Server_Info());
    // A local stage of 40 against a default-constructed server record leads to one save. The check
    // then disarms itself, so the second call adds none.
    g_Info.CHK_SAVE_DATA();
    ASSERT_EQ(1, host().Count("SaveJNI"));
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(1, host().Count("SaveJNI")) << "once per run";

    Box().Set_State(Box_FaceBook::STATE_SIGNED_IN);
    EXPECT_EQ(Box_FaceBook::STATE_WAIT, Box().Get_State()) << "nothing at all before it is built";
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(1, host().Count("SaveJNI"));

    Box().Set_Visible(true);
    Box().Set_Visible(false);
    // Being built is what counts, not being open: this time the signed-in state arms the check
    // again, and the next call raises the saves from 1 to 2.
    Box().Set_State(Box_FaceBook::STATE_SIGNED_IN);  // closed, but built
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(2, host().Count("SaveJNI"));
    // g_Info outlives this test, so the pointer to Player_Id is taken out again.
    g_Info.Set_Player_Id_Source(nullptr);
}

}  // namespace
}  // namespace test
