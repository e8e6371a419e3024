// The start of a stage: the banner's layout and timing, the tutorial pages and the retry scene.
#include <gtest/gtest.h>

#include "Scene_Restart.h"
#include "Stage_Fixture.h"
#include "Stage_UI.h"
#include "engine/input.h"

namespace stage_test {
namespace {

// Runs the opening of a stage on a stepped clock and checks what is shown, what is played and
// which state the board ends in. The banner and tutorial tests build a scene with Run_Scene; where
// the board's state matters, they first bring it to STAGE_STATE_READY. From there a test either
// shows the banner and lets it end, or calls On_Ready_End itself to go straight to the tutorial or
// to play. The retry tests build Scene_Restart directly, from the play settings held in g_Info.
class Banner_Test : public Stage_Test {
protected:
    // Clearing the sounds last makes later counts start at zero, so call this before showing the
    // banner. A failed ASSERT_TRUE leaves just this helper, not the test that called it.
    void Ready_To_Show() {
        Stage& b = scene().board;
        b.Prev_Area();
        ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_READY; }, 30));
        Clear_Sounds();
    }
};

TEST_F(Banner_Test, GoalsAndMissionTextFollowTheStage) {
    struct Case {
        std::vector<std::pair<int, int>> goals;
        std::vector<float> xs;
        float y;
        std::vector<const char*> frames;
        int text;
    };
    // Icons sit 85 apart, centred on x 240: two goals give 197.5 and 282.5, three give 155, 240
    // and 325. A lone score goal sits at y 80. The unknown type 77 borrows the score icon and text
    // but keeps y 70, so the height does not follow from the frame.
    const Case kCases[] = {
        {{{10, 5000}}, {240}, 80, {"icon_score.png"}, 80},
        {{{3, 20}, {10, 900}}, {197.5f, 282.5f}, 70, {"board_target.png", "icon_score.png"}, 81},
        {{{20, 9}, {130, 12}, {140, 4}}, {155, 240, 325}, 70, {"board_target.png", "board_target.png", "board_target.png"}, 83},
        {{{92, 7}}, {240}, 70, {"board_target.png"}, 86},
        {{{77, 7}}, {240}, 70, {"icon_score.png"}, 80},  // a type no goal has: shown as a score
    };
    for (const Case& c : kCases) {
        Run_Scene(4, c.goals);
        UI_Ready& r = scene().ready;
        r.Set_Visible(true);
        // Stops the test before the loop asks for an icon that was not made.
        ASSERT_EQ(static_cast<int>(c.xs.size()), r.Get_Goal_Total());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            eng::Sprite* icon = r.Get_Icon(static_cast<int>(i));
            ASSERT_NE(nullptr, icon);
            EXPECT_EQ(c.frames[i], icon->frameName()) << i;
            EXPECT_FLOAT_EQ(c.xs[i], icon->position().x) << i;
            EXPECT_FLOAT_EQ(c.y, icon->position().y) << i;
            // The count's offset goes with the icon shown, so the fallback for type 77 is expected
            // at the score offset too.
            const bool score = std::string(c.frames[i]) == "icon_score.png";
            const eng::Vec2 at = r.Get_Count(static_cast<int>(i)).Get_Position();
            EXPECT_EQ(score ? eng::Vec2(26, -16) : eng::Vec2(70, 8), at) << i;
        }
        EXPECT_EQ(g_TEXT.Get_Text(c.text), r.Get_Mission()->text());
        // Type 92 shares the common target frame, so only the picture attached as its first child
        // tells it apart.
        if (c.goals[0].first == 92) {
            eng::Node* picture = r.Get_Icon(0)->children().front();
            EXPECT_EQ("block_waffle_01.png", static_cast<eng::Sprite*>(picture)->frameName());
        }
        Restart();
    }
}

TEST_F(Banner_Test, WithoutATouchPlayStartsAfterTwoAndAHalfSeconds) {
    Run_Scene();
    Ready_To_Show();
    UI_Ready& r = scene().ready;
    r.Set_Visible(true);
    EXPECT_EQ(1, scene().hides);
    EXPECT_EQ(1, scene().board.Get_State());
    // The two checks bracket the end: at 2.5 seconds the banner is still visible with both sounds
    // played, and by 2.6 it is gone and play has begun.
    stepSeconds(2.5);
    EXPECT_TRUE(r.Get_Visible());
    EXPECT_EQ(0, scene().ready_ends);
    EXPECT_EQ(1, Sounds("SOUND_TARGET.wav"));
    EXPECT_EQ(1, Sounds("SOUND_SLIDE_POPUP.wav"));
    stepSeconds(0.1);
    EXPECT_FALSE(r.Get_Visible());
    EXPECT_EQ(1, scene().ready_ends);
    EXPECT_EQ(1, scene().shows);
    EXPECT_EQ(STAGE_STATE_PLAY, scene().board.Get_State());
    EXPECT_EQ(eng::Vec2(240, -200), r.Get_Banner()->position());
}

TEST_F(Banner_Test, ATouchSkipsItWithoutTheSlideSoundAndEndsItOnce) {
    Run_Scene();
    Ready_To_Show();
    UI_Ready& r = scene().ready;
    r.Set_Visible(true);
    stepSeconds(0.3);
    tap(eng::Vec2(100, 100));
    stepSeconds(0.1);
    tap(eng::Vec2(300, 500));  // a second touch during the short slide changes nothing
    EXPECT_TRUE(r.Get_Visible());
    // This is 0.22 seconds after the first touch but 0.12 after the second. A second touch that
    // restarted the slide could leave the banner visible here.
    stepSeconds(0.12);
    EXPECT_FALSE(r.Get_Visible());
    // Runs past the 2.5 seconds at which an untouched banner ends, so a timer left running would
    // raise the counts above one.
    stepSeconds(3);
    EXPECT_EQ(1, scene().ready_ends);
    EXPECT_EQ(1, scene().hides);
    EXPECT_EQ(1, scene().shows);
    EXPECT_EQ(0, Sounds("SOUND_SLIDE_POPUP.wav"));
    EXPECT_EQ(0, scene().board.Get_Touch_Slot() ? 1 : 0) << "the touches never reached the board";
}

// ---------------------------------------------------------------- tutorial

class Tutorial_Test : public Stage_Test {};

TEST_F(Tutorial_Test, PagesByStage) {
    constexpr int kMarked = 7770;
    struct Case {
        int32_t index;
        std::vector<int> texts;  // one per page
        const char* last_icon;
    };
    // Rows use the zero-based stage index. An empty text list means no tutorial, and the board
    // must go directly to play.
    const Case kCases[] = {
        {0, {119, 120}, "icon_btn_check.png"},  {2, {136}, "icon_btn_next.png"},   {7, {125, 126}, "icon_btn_check.png"},
        {14, {129, 130}, "icon_btn_check.png"}, {169, {140}, "icon_btn_next.png"}, {4, {}, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        Run_Scene(c.index);
        Stage& b = scene().board;
        b.Prev_Area();
        ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_READY; }, 30));
        scene().On_Ready_End();
        SS_Tutorial& t = scene().tutorial;
        if (c.texts.empty()) {
            EXPECT_FALSE(t.Is_Tutorial());
            EXPECT_EQ(STAGE_STATE_PLAY, b.Get_State());
        }
        for (size_t page = 0; page < c.texts.size(); ++page) {
            // While a page is open, both the board and the scene must stay halted; they are
            // checked again as running after the last page closes.
            ASSERT_TRUE(t.Is_Tutorial());
            EXPECT_EQ(STAGE_STATE_TUTORIAL, b.Get_State());
            EXPECT_EQ(0, b.Get_Run());
            EXPECT_FALSE(scene().run);
            EXPECT_EQ(g_TEXT.Get_Text(c.texts[page]), t.Get_Label()->text());
            if (page + 1 == c.texts.size()) { EXPECT_EQ(c.last_icon, t.Get_Icon()->frameName()); }
            if (c.index == 7 && page == 1) {
                // Page 1's skeleton carries a mark; page 2 builds a new one and drops the marked one.
                EXPECT_NE(kMarked, t.Get_Ani()->tag()) << "page 2 rebuilds its skeleton";
                EXPECT_EQ(nullptr, find("tag:" + std::to_string(kMarked))) << "the old one is gone";
            }
            if (c.index == 14) { EXPECT_FLOAT_EQ(18, t.Get_Label()->fontSize()); }
            // The mark is set after this page's checks and before the press, so on index 7 the
            // second pass looks for the mark left by the first.
            t.Get_Ani()->setTag(kMarked);
            Press(t.Get_Button());
        }
        EXPECT_FALSE(t.Is_Tutorial());
        EXPECT_EQ(STAGE_STATE_PLAY, b.Get_State());
        EXPECT_EQ(1, b.Get_Run());
        EXPECT_TRUE(scene().run);
        // The dim layer is checked only for stages that opened a tutorial.
        if (!c.texts.empty()) { EXPECT_FALSE(Shows(t.Get_Dim())); }
        Restart();
    }
}

TEST_F(Tutorial_Test, TheBackKeyTurnsThePagesLikeTheButton) {
    Run_Scene(0);
    Stage& b = scene().board;
    b.Prev_Area();
    ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_READY; }, 30));
    scene().On_Ready_End();
    SS_Tutorial& t = scene().tutorial;
    ASSERT_TRUE(t.Is_Tutorial());
    // Stage index 0 has two pages: the first press moves from text 119 to 120, the second closes
    // the tutorial and starts play.
    back();
    step(1, 10);
    EXPECT_TRUE(t.Is_Tutorial());
    EXPECT_EQ(g_TEXT.Get_Text(120), t.Get_Label()->text());
    back();
    step(1, 10);
    EXPECT_FALSE(t.Is_Tutorial());
    EXPECT_EQ(STAGE_STATE_PLAY, b.Get_State());
    // A press that arrives after the close does nothing more.
    t.Callback_Close(nullptr);
    EXPECT_EQ(STAGE_STATE_PLAY, b.Get_State());
}

TEST_F(Tutorial_Test, StageTwoPointsAtTheMoves) {
    Run_Scene(1);
    Stage& b = scene().board;
    b.Prev_Area();
    ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_READY; }, 30));
    scene().On_Ready_End();
    SS_Tutorial& t = scene().tutorial;
    ASSERT_NE(nullptr, t.Get_Point());
    EXPECT_EQ("bg_tuto_moves.png", t.Get_Dim()->frameName());
    EXPECT_EQ(eng::Vec2(423, 755), t.Get_Point()->position());
    EXPECT_EQ("tuto_point", t.Get_Point()->animationName(0));
    // Page_Count takes the stage number, one above the index given to Run_Scene: 2 here is index
    // 1, and 5 is index 4, which has no pages in the table above.
    EXPECT_EQ(2, SS_Tutorial::Page_Count(2));
    EXPECT_EQ(0, SS_Tutorial::Page_Count(5));
}

// ---------------------------------------------------------------- retry scene

class Restart_Test : public Stage_Test {};

TEST_F(Restart_Test, BackgroundByPlay) {
    struct Case {
        bool event;
        int32_t stage;
        const char* frame;
    };
    // The first two rows share stage 130 and differ only in the event flag, which shows that an
    // event overrides the chapter background.
    const Case kCases[] = {{true, 130, "event_gamebg.png"},
                           {false, 130, "ch_03_gamebg.png"},
                           {false, 0, "ch_01_gamebg.png"},
                           {false, 359, "ch_06_gamebg.png"},
                           {false, 400, "ch_07_gamebg.png"}};
    for (const Case& c : kCases) {
        // Both settings must be in place before create, because the finished node is searched for
        // its background at once.
        g_Info.Set_Event_Play(c.event);
        g_Info.Set_Stage_Select(c.stage);
        Scene_Restart* r = Scene_Restart::create();
        ASSERT_NE(nullptr, r);
        ASSERT_NE(nullptr, test::Find_Node(r, std::string("frame:") + c.frame)) << c.frame;
        EXPECT_EQ(c.frame, std::string(Stage_UI::Background_Frame(c.event, c.stage)));
    }
}

TEST_F(Restart_Test, ItStartsOneStageSceneAndTakesNoTouch) {
    eng::Scene* s = eng::create<eng::Scene>();
    s->addChild(Scene_Restart::create());
    eng::rt().runWithScene(s);
    EXPECT_EQ("Scene_Restart", sceneName());
    std::vector<std::string> seen;
    // Installed once the retry scene is running, so the list holds only scenes that follow it.
    eng::rt().setSceneObserver(
        [&](eng::Scene* sc) { seen.push_back(sc->children().empty() ? "" : sc->children().front()->typeName()); });
    tap(eng::Vec2(240, 400));
    step(1, 10);
    EXPECT_EQ("Scene_Stage", sceneName());
    // The extra steps give a second scene change time to show up; the list must still hold one
    // entry.
    step(5, 10);
    EXPECT_EQ(std::vector<std::string>{"Scene_Stage"}, seen);
    // The observer holds a reference to the local list, so it must be removed before the test
    // returns.
    eng::rt().setSceneObserver(nullptr);
}

}  // namespace
}  // namespace stage_test
