// The stage play scene itself: its loader, the heart it spends, the head-up display, the
// routing of touches and the back key, the pause popup, the saved win and the gravity arrows.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <cstdio>

#include "Board_Globals.h"
#include "CResource.h"
#include "ICE.h"
#include "JAM.h"
#include "Game_Settings.h"
#include "Stage_Map_Writer.h"
#include "Scene_Stage_Fixture.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/runtime.h"
#include "support/Board_Bot.h"
#include "support/Board_Corpus.h"

namespace stage_test {
namespace {

// Runs the stage scene on maps written for the tests and follows it from loading through the start
// banner and play to the saved result. Enter() takes the stage index, the goals, the fade time and
// an optional edit of the map; Load() steps to the end of loading and To_Play() on to a board
// waiting for a swap. Hearts, the stage reached and event settings go into g_Info before entry,
// because the scene works from them. Afterwards a test acts by touches, the back key or direct
// calls such as Set_UI, and reads saved values through a fresh Info loaded from file. Tests that
// enter several stages call Restart() between them.
class Scene_Stage_Loader_Test : public Scene_Stage_Test {};

TEST_F(Scene_Stage_Loader_Test, FortyOneStepsOneAFrameThenTheHeadUpDisplayShows) {
    // The percentage the label shows after each of the first forty frames.
    const int kShown[40] = {1,  3,  4,  5,  6,  9,  11, 12, 14, 16, 18, 19, 21, 22, 25, 27, 29, 32, 33, 35,
                            38, 41, 45, 47, 49, 53, 57, 60, 63, 67, 70, 73, 75, 78, 82, 85, 90, 93, 97, 100};
    // Stage indices start at zero: index 4 is the map file numbered 005 and shows as Level : 5.
    Scene_Stage* s = Enter(4, {}, 0.3f);
    ASSERT_NE(nullptr, s);
    const std::string loading = g_TEXT.Get_Text(0);
    EXPECT_EQ("Scene_Stage", sceneName());
    // The global pointer is still null right after entry and gets set during the loading steps, so
    // code that uses it has to allow for null at first.
    EXPECT_EQ(nullptr, g_pScene_Stage);
    for (int frame = 1; frame <= 40; ++frame) {
        step(1, 10);
        // Frame n shows kShown[n - 1]. Frame 40 therefore already reads 100% although one step is
        // left, and it is that last step which reveals the stage.
        ASSERT_NE(Scene_Stage::LOADING_DONE, s->Get_Loading_Step()) << frame;
        EXPECT_EQ(loading + " (" + std::to_string(kShown[frame - 1]) + "%)", s->Get_Loading_Label()->text()) << frame;
        // Until the end only the background, the label and the help picture show.
        EXPECT_TRUE(!s->Get_UI_Top() || !Shows(s->Get_UI_Top())) << frame;
        // The parts are built in different steps, so one may not exist yet. Null passes here; once
        // a part is there it has to stay hidden.
        EXPECT_TRUE(!s->Get_Main_Menu() || !Shows(s->Get_Main_Menu())) << frame;
        EXPECT_TRUE(!s->Get_Stage()->Get_Layer() || !Shows(s->Get_Stage()->Get_Layer())) << frame;
        EXPECT_TRUE(Shows(s->Get_Loading_Label())) << frame;
        EXPECT_TRUE(Shows(s->Get_Help_SPR())) << frame;
        EXPECT_FALSE(s->onTouchBegan(eng::Touch{})) << "touches wait for the end of loading";
    }
    // Ready for the app's background pause before the end, and the scene dimmed.
    EXPECT_EQ(s, g_pScene_Stage);
    EXPECT_EQ(-1, s->Get_Popup_Pending());
    EXPECT_TRUE(s->Get_BG_Black()->visible());
    EXPECT_FALSE(s->Get_Run());
    EXPECT_EQ(0, s->Get_Start_Phase());
    step(1, 10);
    EXPECT_EQ(Scene_Stage::LOADING_DONE, s->Get_Loading_Step());
    // Start phases: 0 while loading, 1 once loaded but waiting for the fade, 2 when the banner has
    // opened.
    EXPECT_EQ(1, s->Get_Start_Phase());
    EXPECT_FALSE(s->Get_Loading_Label()->visible());
    EXPECT_FALSE(s->Get_Help_SPR()->visible());
    EXPECT_TRUE(s->Get_UI_Top()->visible());
    EXPECT_TRUE(s->Get_Main_Menu()->visible());
    EXPECT_TRUE(s->Get_Stage()->Get_Layer()->visible());
    EXPECT_EQ("Level : 5", s->Get_Level_Label()->text());
    // Nothing more is built once play runs.
    step(1, 10);
    EXPECT_EQ(Scene_Stage::LOADING_DONE, s->Get_Loading_Step());
}

// ---------------------------------------------------------------- hearts and the start of play

class Scene_Stage_Start_Test : public Scene_Stage_Test {};

TEST_F(Scene_Stage_Start_Test, TheHeartGoesWhenTheFadeEndsUnlessHeartsAreUnlimited) {
    // One entry into the stage: the hearts before it, whether unlimited hearts are running, and
    // the hearts expected once the fade is over.
    struct Case {
        int hearts;
        bool unlimited;
        int after;
    };
    const Case kCases[] = {{5, false, 4}, {3, false, 2}, {1, false, 0}, {2, true, 2}, {5, true, 5}};
    for (const Case& c : kCases) {
        g_Info.Set_Heart(c.hearts);
        g_Info.Set_Heart_Infinity_Time(c.unlimited ? 3600.0f : 0.0f);
        g_Info.Save_Heart(-600);  // a refill period running for ten minutes
        // Read back as the reference for the last check, which tells a period that kept running
        // from one that was restarted.
        const long started = g_Info.Load_Heart();
        Enter(4, {}, 0.5f);
        // Thirty frames of 10 ms are 0.3 s of a 0.5 s fade, so the scene change is still going on
        // and the heart must be untouched.
        step(30, 10);
        ASSERT_TRUE(eng::rt().inTransition());
        EXPECT_EQ(c.hearts, g_Info.Get_Heart()) << "not before the fade ends";
        ASSERT_TRUE(runUntil([] { return !eng::rt().inTransition(); }, 1));
        // One more frame after the fade gives the scene the chance to take the heart.
        step(1, 10);
        EXPECT_EQ(c.after, g_Info.Get_Heart()) << c.hearts << (c.unlimited ? " unlimited" : "");
        Info saved;
        saved.Load();
        // With unlimited hearts nothing is spent, so nothing is asked of the save file.
        if (!c.unlimited) { EXPECT_EQ(c.after, saved.Get_Heart()) << "and saved"; }
        // With five hearts the refill period starts at the entry; else it keeps running.
        const long now = static_cast<long>(eng::rt().clock().seconds());
        // From five hearts the refill period starts now, since none was needed before. From three
        // the old period goes on, and with unlimited hearts even a full five leaves it alone.
        EXPECT_EQ(c.hearts == 5 && !c.unlimited ? now : started, g_Info.Load_Heart()) << c.hearts;
        Restart();
    }
}

TEST_F(Scene_Stage_Start_Test, AHeartComesBackEveryHalfHourOfPlay) {
    g_Info.Set_Heart(5);
    To_Play();
    ASSERT_EQ(4, g_Info.Get_Heart());
    // The tolerance covers the time play has already run since the heart was taken at the end of
    // the fade.
    EXPECT_NEAR(1800.0f, play().Get_Heart_Time(), 2.0f);
    // Steps of a whole second keep the half hour to about 1800 frames. At least 1798 s were left,
    // so after 1795 s the heart is still about 3 s away, and the 10 s that follow pass the mark.
    stepSeconds(1795, 1000);
    EXPECT_EQ(4, g_Info.Get_Heart());
    stepSeconds(10, 1000);
    EXPECT_EQ(5, g_Info.Get_Heart());
    EXPECT_EQ(0.0f, play().Get_Heart_Time()) << "the clock stops at five";
    Info saved;
    saved.Load();
    EXPECT_EQ(5, saved.Get_Heart());
}

TEST_F(Scene_Stage_Start_Test, TheBannerOpensOnlyOnceLoadedAndTheFadeIsOverThenPlayBegins) {
    // A fade longer than the whole loading.
    Scene_Stage* s = Enter(4, {}, 1.0f);
    ASSERT_TRUE(runUntil([&] { return s->Get_Loading_Step() == Scene_Stage::LOADING_DONE; }, 1));
    ASSERT_TRUE(eng::rt().inTransition());
    // Loading takes 41 frames, about 0.41 s. With this 0.3 s the scene is at about 0.71 s of the 1
    // s fade: loaded, yet the banner has to hold back.
    stepSeconds(0.3);
    EXPECT_EQ(STAGE_STATE_READY, s->Get_Stage()->Get_State());
    EXPECT_EQ(1, s->Get_Start_Phase());
    EXPECT_FALSE(s->Get_UI_Ready()->Get_Visible());
    ASSERT_TRUE(runUntil([] { return !eng::rt().inTransition(); }, 1));
    step(2, 10);
    EXPECT_EQ(2, s->Get_Start_Phase());
    EXPECT_TRUE(s->Get_UI_Ready()->Get_Visible());
    EXPECT_TRUE(logged("Puzzle : Scene_Stage::On_Start()"));
    EXPECT_FALSE(s->Get_Run());
    // Without a touch the banner goes after 2.55 s and the board waits for the first swap.
    stepSeconds(2.5);
    // 2.5 s falls just short of the banner's end at 2.55 s, and the 0.2 s stepped next goes past
    // it.
    EXPECT_NE(STAGE_STATE_PLAY, s->Get_Stage()->Get_State());
    stepSeconds(0.2);
    EXPECT_FALSE(s->Get_UI_Ready()->Get_Visible());
    EXPECT_EQ(STAGE_STATE_PLAY, s->Get_Stage()->Get_State());
    EXPECT_TRUE(s->Get_Run());
    EXPECT_EQ(1, Music_Ops("music", "MUSIC_PLAY.mp3"));
    EXPECT_EQ(2, g_MUSIC_TYPE);
}

TEST_F(Scene_Stage_Start_Test, AMissingMapGoesBackToTheWorldMapAndKeepsTheHeart) {
    // A map file with no area in it.
    g_Info.Set_Stage_Select(4);
    ASSERT_TRUE(test::Write_File(maps_ + "Map_005.txt", "garbage\n"));
    // An empty scene runs first so that the stage comes in by a fade, as it does in the game. Its
    // map has no area, so the scene has to find its own way back.
    eng::rt().runWithScene(eng::create<eng::Scene>());
    step(1, 10);
    eng::Scene* sc = eng::create<eng::Scene>();
    sc->addChild(Scene_Stage::create());
    eng::rt().replaceScene(sc, eng::Transition::fade(0.3f));
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 4)) << dumpTree();
    // The heart is spent at the end of a proper entry, and a stage that could not load does not
    // get that far.
    EXPECT_EQ(5, g_Info.Get_Heart());
    EXPECT_EQ(nullptr, g_pScene_Stage);
}

// ---------------------------------------------------------------- the head-up display

class Scene_Stage_HUD_Test : public Scene_Stage_Test {};

TEST_F(Scene_Stage_HUD_Test, GoalsScoreAndMovesShowFromTheMap) {
    // Goals are pairs of kind and amount. The other lists hold what each goal record should show,
    // in the same order.
    struct Case {
        std::vector<std::pair<int, int>> goals;
        std::vector<const char*> icons;
        // Goals stand 60 apart and centred on 252: one at 252, two at 222 and 282, three at 192,
        // 252 and 312. The list is left empty for the score goal, whose place is not checked.
        std::vector<float> xs;
        std::vector<const char*> counts;
    };
    const Case kCases[] = {
        {{{10, 500}}, {"icon_score.png"}, {}, {"500"}},
        {{{1, 20}, {2, 15}}, {"block_jelly_blue.png", "block_jelly_green.png"}, {222, 282}, {"20", "15"}},
        {{{20, 9}, {130, 12}, {140, 4}},
         {"block_cracker_01.png", "block_sugar.png", "icon_bug.png"},
         {192, 252, 312},
         {"9", "12", "4"}},
        {{{92, 7}}, {"block_waffle_01.png"}, {252}, {"7"}},
    };
    for (const Case& c : kCases) {
        Enter(4, c.goals);
        Load();
        Scene_Stage& s = play();
        for (size_t i = 0; i < c.icons.size(); ++i) {
            Target_Text* t = s.Get_TARGET_TEXT(static_cast<int>(i));
            ASSERT_NE(nullptr, t->SPR_Icon) << i;
            EXPECT_EQ(c.icons[i], t->SPR_Icon->frameName()) << i;
            EXPECT_TRUE(Shows(t->SPR_Icon)) << i;
            EXPECT_FALSE(t->SPR_Check->visible()) << i;
            if (!c.xs.empty()) { EXPECT_EQ(eng::Vec2(c.xs[i], 755), t->SPR_Icon->position()) << i; }
            EXPECT_EQ(c.counts[i], Digits(t->Number)) << i;
        }
        // Records beyond the map's goals get no icon, so code that walks all three has to test for
        // null.
        for (size_t i = c.icons.size(); i < 3; ++i) EXPECT_EQ(nullptr, s.Get_TARGET_TEXT(static_cast<int>(i))->SPR_Icon);
        EXPECT_EQ("20", Digits(*s.Get_Moves_Number()));
        EXPECT_EQ("0", s.Get_Score_Number()->Get_TTF()->text());
        EXPECT_EQ(0, s.Get_Score());
        Restart();
    }
}

TEST_F(Scene_Stage_HUD_Test, ASwapMadeWithTouchesMovesTheMovesTheScoreAndTheScoreGoal) {
    To_Play();
    Scene_Stage& s = play();
    Play_A_Swap();
    // Shown ahead of the board's own count, as soon as the swap is known to match.
    ASSERT_TRUE(runUntil([&] { return Digits(*s.Get_Moves_Number()) == "19"; }, 1));
    EXPECT_EQ(20, s.Get_Moves());
    // Waiting for the board lets matches that fall into place after the swap finish too; the extra
    // second lets the shown figures catch up with the board.
    ASSERT_TRUE(runUntil([&] { return Board_Waits(); }, 10));
    stepSeconds(1.0);
    EXPECT_EQ(19, s.Get_Moves());
    EXPECT_EQ("19", Digits(*s.Get_Moves_Number()));
    const int score = s.Get_Score();
    EXPECT_GT(score, 0);
    EXPECT_EQ(std::to_string(score), s.Get_Score_Number()->Get_TTF()->text());
    // The score goal shows what is left of 500 and follows the score until it is met.
    Target_Text* goal = s.Get_TARGET_TEXT(0);
    // The two are equal only while the score is below the goal: the record's count stops at 500
    // where the score may go past it.
    EXPECT_EQ(score, goal->Count);
    EXPECT_EQ(std::to_string(500 - score), Digits(goal->Number));
    EXPECT_EQ(0, g_CHK_Score_Change);
}

TEST_F(Scene_Stage_HUD_Test, ColourGoalsCountTheirOwnKindUpToTheGoalAndThenShowTheCheck) {
    Enter(4, {{1, 3}, {2, 2}, {1, 5}});
    Load();
    Scene_Stage& s = play();
    // The amount comes first and the kind second.
    s.Set_Target_Count(1, 1);
    EXPECT_EQ("2", Digits(s.Get_TARGET_TEXT(0)->Number));
    EXPECT_EQ("2", Digits(s.Get_TARGET_TEXT(1)->Number));
    EXPECT_EQ("5", Digits(s.Get_TARGET_TEXT(2)->Number)) << "only the first record of a kind counts";
    s.Set_Target_Count(1, 4);  // a kind no goal asks for
    s.Set_Target_Count(1, 1);
    s.Set_Target_Count(1, 1);
    // The first blue goal has now been hit four times for an amount of 3. Its count stops at 3,
    // and the surplus does not pass on to the second blue goal.
    s.Set_Target_Count(1, 1);
    EXPECT_EQ(3, s.Get_TARGET_TEXT_Count(0));
    EXPECT_FALSE(s.Get_TARGET_TEXT(0)->Number.Get_Visible());
    EXPECT_TRUE(s.Get_TARGET_TEXT(0)->SPR_Check->visible());
    EXPECT_EQ(0, s.Get_TARGET_TEXT_Count(2));
    EXPECT_FALSE(s.Target_Complete());
    s.Set_Target_Count(1, 2);
    s.Set_Target_Count(1, 2);
    EXPECT_FALSE(s.Target_Complete()) << "the second blue goal is not met";
}

// Every goal kind through the scene's own counting: each step changes the board (or not),
// reports one goal event as the board or a landing does, and reads the records back: their
// counts, what each shows ("v" the check mark, "-" no record), and whether the stage is met.
TEST_F(Scene_Stage_HUD_Test, EveryGoalKindCountsByItsOwnRule) {
    using Board_Change = std::function<void(Scene_Stage&)>;
    // One goal event and everything the scene should show after it. Steps build on each other:
    // counts and score carry over from the step before within the same case.
    struct Step {
        // Run on the board before the event is reported; an empty function leaves the board as it
        // is.
        Board_Change change;
        int32_t amount;
        uint8_t kind;
        std::array<int32_t, 3> counts;
        std::array<const char*, 3> shown;
        bool complete;
        int32_t score;  // the score after the step
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> goals;
        // Changes the map before the scene loads it, for goals that need covers, waffles or a
        // second area to count.
        std::function<void(Stage_Map&)> edit;
        std::vector<Step> steps;
    };
    const auto cell = [](Scene_Stage& s, int c, int r) {
        return s.Get_Stage()->Get_Area()->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), false);
    };
    // The cells are captured by value because the edit runs later, inside Enter(), when the list
    // given here is gone. The bottom layer is made only where the map has none, so an existing one
    // is kept.
    const auto bottom = [](std::vector<std::pair<int, int>> cells, uint8_t code) {
        return [cells, code](Stage_Map& m) {
            Data_SLOT_Info* b = m.Area[0].Bottom ? m.Area[0].Bottom : m.Area[0].Make_Bottom();
            for (const auto& [c, r] : cells) b->Set(c, r, code);
        };
    };
    const Board_Change none;
    // Match() on a cell's cover is what takes the jam off. Three covers are laid, so this leaves
    // two and the next change leaves none.
    const Board_Change break_jam_1 = [&](Scene_Stage& s) { cell(s, 1, 1)->Get_ICE()->Match(); };
    const Board_Change break_jams = [&](Scene_Stage& s) {
        cell(s, 5, 5)->Get_ICE()->Match();
        cell(s, 7, 2)->Get_ICE()->Match();
    };
    // Turning the block into a plain jelly kind takes it out of the waffle count without playing a
    // match.
    const Board_Change waffle_gone = [&](Scene_Stage& s) { cell(s, 4, 4)->Get_Block()->Set_Kind(1); };
    const Board_Change waffles_gone = [&](Scene_Stage& s) { cell(s, 6, 6)->Get_Block()->Set_Kind(2); };
    // Switches the area being played, which decides the ladybug record that gains.
    const auto area = [](int i) { return [i](Scene_Stage& s) { s.Get_Stage()->Set_Area_Index(i); }; };
    // Mostly the figure shown is the goal less the count: 500 - 120 = 380 for the score. Jam and
    // waffles run the other way: count and figure are both what is left on the board, and zero
    // means met. The score moves only in the score case, going 0 to 120 to 520 and then standing
    // still once the goal is met.
    const Case kCases[] = {
        {"colours: the first record of the kind gains one, whatever the amount",
         {{1, 3}, {2, 2}, {1, 5}},
         {},
         {{none, 5, 1, {1, 0, 0}, {"2", "2", "5"}, false, 0},
          {none, 1, 4, {1, 0, 0}, {"2", "2", "5"}, false, 0},
          {none, 1, 1, {2, 0, 0}, {"1", "2", "5"}, false, 0},
          {none, 1, 1, {3, 0, 0}, {"v", "2", "5"}, false, 0},
          {none, 1, 1, {3, 0, 0}, {"v", "2", "5"}, false, 0},
          {none, 1, 2, {3, 1, 0}, {"v", "1", "5"}, false, 0}}},
        {"special jellies: by the special's goal type",
         {{50, 1}, {53, 2}},
         {},
         {{none, 0, 53, {0, 1, 0}, {"1", "1", "-"}, false, 0},
          {none, 0, 51, {0, 1, 0}, {"1", "1", "-"}, false, 0},
          {none, 0, 50, {1, 1, 0}, {"v", "1", "-"}, false, 0},
          {none, 0, 53, {1, 2, 0}, {"v", "v", "-"}, true, 0}}},
        {"score: the amount counts and the score follows it until the goal",
         {{10, 500}},
         {},
         {{none, 120, 0, {120, 0, 0}, {"380", "-", "-"}, false, 120},
          {none, 400, 0, {500, 0, 0}, {"v", "-", "-"}, true, 520},
          {none, 50, 0, {500, 0, 0}, {"v", "-", "-"}, true, 520}}},
        {"crackers: the amount counts; the score is the board's",
         {{20, 4}},
         {},
         {{none, 1, 20, {1, 0, 0}, {"3", "-", "-"}, false, 0}, {none, 5, 0, {4, 0, 0}, {"v", "-", "-"}, true, 0}}},
        {"candy: each courier's landing counts its one",
         {{100, 2}},
         {},
         {{none, 1, 6, {1, 0, 0}, {"1", "-", "-"}, false, 0}, {none, 1, 6, {2, 0, 0}, {"v", "-", "-"}, true, 0}}},
        {"gingerbread men: as candy", {{30, 1}}, {}, {{none, 1, 6, {1, 0, 0}, {"v", "-", "-"}, true, 0}}},
        {"jam: the covers left on the board, whatever the goal count says",
         {{40, 6}},
         bottom({{1, 1}, {5, 5}, {7, 2}}, 40),
         {{none, 7, 3, {3, 0, 0}, {"3", "-", "-"}, false, 0},
          {break_jam_1, 0, 0, {2, 0, 0}, {"2", "-", "-"}, false, 0},
          {break_jams, 0, 0, {0, 0, 0}, {"v", "-", "-"}, true, 0}}},
        {"sugar: the covered cells, met only at the goal count exactly",
         {{130, 3}},
         bottom({{1, 1}, {5, 5}}, 130),
         {{none, 0, 0, {2, 0, 0}, {"1", "-", "-"}, false, 0},
          {[&](Scene_Stage& s) { cell(s, 2, 2)->Get_JAM()->On_Jam(); }, 0, 0, {3, 0, 0}, {"v", "-", "-"}, true, 0},
          {[&](Scene_Stage& s) { cell(s, 3, 3)->Get_JAM()->On_Jam(); }, 0, 0, {4, 0, 0}, {"v", "-", "-"}, false, 0}}},
        {"waffles: the waffles left, whatever the goal count says",
         {{90, 5}},
         [](Stage_Map& m) {
             // Codes 90 and 91 both count as waffles, so the first step finds two although the
             // goal asks for five.
             m.Area[0].Base.Set(4, 4, 90);
             m.Area[0].Base.Set(6, 6, 91);
         },
         {{none, 3, 3, {2, 0, 0}, {"2", "-", "-"}, false, 0},
          {waffle_gone, 0, 0, {1, 0, 0}, {"1", "-", "-"}, false, 0},
          {waffles_gone, 0, 0, {0, 0, 0}, {"v", "-", "-"}, true, 0}}},
        {"ladybugs: the record of the area played gains one",
         {{140, 2}, {140, 1}},
         [](Stage_Map& m) { test::Area_From_Text(test::Add_Area(&m, 1), test::Cascade_Lines()); },
         {{area(0), 1, 0, {1, 0, 0}, {"1", "1", "-"}, false, 0},
          {area(1), 1, 0, {1, 1, 0}, {"1", "v", "-"}, false, 0},
          {area(1), 1, 0, {1, 1, 0}, {"1", "v", "-"}, false, 0},
          {area(0), 1, 0, {2, 1, 0}, {"v", "v", "-"}, true, 0}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Enter(4, c.goals, 0.3f, c.edit);
        Load();
        Scene_Stage& s = play();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& st = c.steps[i];
            // The change has to come before the event: jam, sugar and waffles are counted from the
            // board at the moment Set_Target_Count runs.
            if (st.change) st.change(s);
            s.Set_Target_Count(st.amount, st.kind);
            for (int g = 0; g < 3; ++g) {
                const Target_Text* t = s.Get_TARGET_TEXT(g);
                EXPECT_EQ(st.counts[g], t->Count) << "step " << i << ", goal " << g;
                std::string shown = "-";
                // The record is turned into one word: no icon gives "-", a visible check mark
                // gives "v", and otherwise the digits are read.
                if (t->SPR_Icon) shown = t->SPR_Check->visible() ? "v" : Digits(t->Number);
                EXPECT_EQ(st.shown[g], shown) << "step " << i << ", goal " << g;
            }
            // Completion is checked after each step and not just at the end, because sugar can be
            // met at one step and no longer met at the next.
            EXPECT_EQ(st.complete, s.Target_Complete()) << "step " << i;
            EXPECT_EQ(st.score, s.Get_Score()) << "step " << i;
        }
        Restart();
    }
}

TEST_F(Scene_Stage_HUD_Test, FiveMovesLeftRaiseTheAlarmOnce) {
    To_Play();
    Scene_Stage& s = play();
    ASSERT_NE(nullptr, s.Get_CHAR_Ani());
    EXPECT_FALSE(s.Get_CHAR_Ani()->visible());
    s.Set_Moves(6, false);
    EXPECT_FALSE(s.Get_CHAR_Ani()->visible());
    // The alarm starts on reaching exactly five. At six the character is still hidden, which shows
    // that it is not the call itself that brings it up.
    s.Set_Moves(5, false);
    EXPECT_EQ("5", Digits(*s.Get_Moves_Number()));
    EXPECT_TRUE(s.Get_CHAR_Ani()->visible());
    EXPECT_EQ("5remain", s.Get_CHAR_Ani()->animationName(0));
}

TEST_F(Scene_Stage_HUD_Test, GoalStarsLandingWithinThreeFramesShareOneSound) {
    To_Play();
    Stage_Effects* fx = play().Get_Effects();
    Clear_Sounds();
    fx->Set_Effect_Star(240, 400);
    step(2, 16);
    fx->Set_Effect_Star(240, 400);  // two frames later: the same burst
    EXPECT_EQ(1, Sounds("SOUND_RESULT_STAR.wav"));
    // This star lands four frames after the first and two after the second, and it sounds. A star
    // that stayed silent therefore does not restart the spacing; otherwise this one would be
    // silent too.
    step(2, 16);
    fx->Set_Effect_Star(240, 400);  // the spacing has run out
    EXPECT_EQ(2, Sounds("SOUND_RESULT_STAR.wav"));
}

// ---------------------------------------------------------------- touches, back key, pause

class Scene_Stage_Input_Test : public Scene_Stage_Test {};

TEST_F(Scene_Stage_Input_Test, TheBackKeyDoesNothingWhileLoadingOrWhileTheBannerShows) {
    Scene_Stage* s = Enter();
    // 41 frames cover the whole loading, with the back key sent before every one, so no single
    // step lets it through.
    for (int frame = 0; frame < 41; ++frame) {
        back();
        step(1, 10);
        EXPECT_FALSE(s->Get_Pause()->Get_Visible()) << frame;
    }
    ASSERT_TRUE(runUntil([&] { return s->Get_UI_Ready()->Get_Visible(); }, 30));
    back();
    step(5, 10);
    EXPECT_FALSE(s->Get_Pause()->Get_Visible());
    EXPECT_TRUE(s->Get_UI_Ready()->Get_Visible());
}

TEST_F(Scene_Stage_Input_Test, TouchesReachTheBoardOnlyInPlay) {
    Scene_Stage* s = Enter();
    Load();
    ASSERT_TRUE(runUntil([&] { return s->Get_UI_Ready()->Get_Visible(); }, 30));
    step(10, 10);
    // The banner takes the touch and ends sooner; the board never sees it.
    tap(Cell_Point(4, 4));
    // A null slot means that the scene has not taken any touch for the board yet.
    EXPECT_EQ(nullptr, s->Get_Touch_Down_Slot());
    ASSERT_TRUE(runUntil([&] { return Board_Waits(); }, 10));
    // In play a touch-down picks the cell under it.
    tap(Cell_Point(4, 4));
    step(1, 10);
    const Slot* cell = s->Get_Touch_Down_Slot();
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(4, cell->Get_Col());
    EXPECT_EQ(4, cell->Get_Row());
    // With the pause popup open a drag makes no swap.
    back();
    step(1, 10);
    ASSERT_TRUE(s->Get_Pause()->Get_Visible());
    const int moves = s->Get_Moves();
    // A swap that would really match is used, so if the moves stay the same it is the popup that
    // stopped it and not a bad choice of cells.
    const std::vector<test::Board_Swap> swaps = Board_List_Swaps(*s->Get_Stage());
    ASSERT_FALSE(swaps.empty());
    const test::Board_Swap& w = swaps.front();
    // The touch is sent in pieces instead of with drag(), so the scene can be questioned while the
    // finger is still down.
    eng::rt().input().touchBegan(Cell_Point(w.col, w.row));
    step(1, 10);
    EXPECT_FALSE(s->onTouchBegan(eng::Touch{0, Cell_Point(w.col, w.row), Cell_Point(w.col, w.row)}));
    // The slot is still the one picked before the popup opened: the refused touch did not
    // overwrite it.
    EXPECT_EQ(cell, s->Get_Touch_Down_Slot());
    eng::rt().input().touchMoved(Cell_Point(w.col + w.dcol, w.row + w.drow));
    step(1, 10);
    eng::rt().input().touchEnded(Cell_Point(w.col + w.dcol, w.row + w.drow));
    stepSeconds(1.0);
    EXPECT_EQ(moves, s->Get_Moves());
    EXPECT_EQ(STAGE_STATE_PLAY, s->Get_Stage()->Get_State());
}

TEST_F(Scene_Stage_Input_Test, TheBackKeyAndThePauseButtonOpenThePauseAndItsButtonsWork) {
    To_Play();
    Scene_Stage& s = play();
    Popup_Pause* pause = s.Get_Pause();
    back();
    step(1, 10);
    ASSERT_TRUE(pause->Get_Visible());
    EXPECT_FALSE(s.Get_Run());
    // One sound and one music pause for one key, so opening does not run twice.
    EXPECT_EQ(1, Sounds("SOUND_BUTTON.wav"));
    EXPECT_EQ(1, Music_Ops("pause"));
    back();
    stepSeconds(0.5);
    EXPECT_FALSE(pause->Get_Visible());
    EXPECT_TRUE(s.Get_Run());
    // Closing the pause has to hand the board back in a state that takes swaps, not just hide the
    // popup.
    EXPECT_TRUE(Board_Waits());

    Press(s.Get_Pause_Button());
    ASSERT_TRUE(pause->Get_Visible());
    // Gives the popup time to come in before its buttons are pressed.
    stepSeconds(0.6);
    // Music and sound switch off, saved at once; the popup stays.
    ASSERT_EQ(1, g_Info.Get_Option()->Get_Volume_Music());
    Press(pause->Get_Music());
    EXPECT_EQ(0, g_Info.Get_Option()->Get_Volume_Music());
    EXPECT_EQ("icon_music_off.png", pause->Get_Music_Icon()->frameName());
    Press(pause->Get_Sound());
    EXPECT_EQ(0, g_Info.Get_Option()->Get_Volume_Sound());
    EXPECT_TRUE(pause->Get_Visible());
    // The file is read while the popup is still open, so saving cannot depend on closing it.
    EXPECT_FALSE(File_Bytes("Option.txt").empty());
    // The app going to the background with the popup open changes nothing.
    s.On_Pause();
    EXPECT_TRUE(pause->Get_Visible());
    // Exit gives the stage up: the failed result shows over a stopped board.
    Press(pause->Get_Exit());
    stepSeconds(1.0);
    EXPECT_FALSE(pause->Get_Visible());
    EXPECT_EQ(GAME_RESULT_TYPE_EXIT, g_Info.Get_Result_Last());
    EXPECT_TRUE(s.Get_Popup_Result_Fail()->Get_Visible());
    // Giving up stops both the board and the scene's own run; the friends list test below relies
    // on that state.
    EXPECT_EQ(0, s.Get_Stage()->Get_Run());
    EXPECT_FALSE(s.Get_Run());
}

// Out of hearts at the retry, the player asks friends: the list takes its taps whichever way
// play ended (the continue declined, or given up from the pause popup).
TEST_F(Scene_Stage_Input_Test, TheFriendsListTakesTapsAfterEitherWayOutOfPlay) {
    for (bool declined : {true, false}) {
        SCOPED_TRACE(declined ? "the continue declined" : "given up from the pause popup");
        // Friends left from an earlier pass are dropped first, so that Ann is the one in row 0.
        g_Resource.Clear_Social();
        Facebook_Info ann;
        // Name and ID are fixed arrays; snprintf with their size cuts a text that is too long and
        // still ends it with a zero.
        std::snprintf(ann.m_Name, sizeof ann.m_Name, "Ann");
        std::snprintf(ann.m_ID, sizeof ann.m_ID, "id01");
        ann.m_Stage = 10;
        g_Resource.Set_Facebook_Info(1, ann);
        host().Answer("IsFaceBook", 1);
        g_Info.Set_Heart(1);  // the last one, taken on entry
        g_Info.Save_Heart(0);
        To_Play();
        Scene_Stage& s = play();
        if (declined) {
            // The failing state is set directly instead of using up the moves; the following 1.6 s
            // leave time for the offer to continue to come up.
            s.Get_Stage()->Set_State(STAGE_STATE_FAIL);
            stepSeconds(1.6);
            Press(s.Get_Popup_Fail()->Get_Close());
        } else {
            back();
            stepSeconds(0.6);
            Press(s.Get_Pause()->Get_Exit());
        }
        stepSeconds(1.0);
        ASSERT_TRUE(s.Get_Popup_Result_Fail()->Get_Visible());
        // Both ways out have to end the run, since taps on the list are checked next and the board
        // must not be competing for them.
        EXPECT_FALSE(s.Get_Run()) << "play is over";
        Press(s.Get_Popup_Result_Fail()->Get_Retry());
        stepSeconds(1.0);
        ASSERT_TRUE(s.Get_Popup_Heart()->Get_Visible());
        Press(s.Get_Popup_Heart()->Get_Ask());
        stepSeconds(1.5);
        Popup_Friend* list = s.Get_Popup_Friend();
        ASSERT_TRUE(list->Get_Visible());
        // The row starts ticked, so the tap below shows as a tick taken away.
        ASSERT_TRUE(list->Get_Row(0).m_bCheck);
        // The row sits inside the list's own nodes, so its position has to go through its parent
        // to become a point on the screen.
        tap(list->Get_Row(0).m_pRow->parent()->toWorldSpace(list->Get_Row(0).m_pRow->position()));
        step(30, 10);
        EXPECT_FALSE(list->Get_Row(0).m_bCheck) << "the tap unticks the row";
        Restart();
    }
}

TEST_F(Scene_Stage_Input_Test, GoingToTheBackgroundPausesOnlyAWaitingBoard) {
    To_Play();
    Scene_Stage& s = play();
    s.On_Pause();
    EXPECT_TRUE(s.Get_Pause()->Get_Visible());
    back();
    stepSeconds(0.5);
    // The pause has to be closed again first, or its being hidden after the next On_Pause() could
    // not be told from an earlier state.
    ASSERT_FALSE(s.Get_Pause()->Get_Visible());
    // During the end of the stage it does not.
    s.Set_UI(STAGE_UI_SUCCESS);
    s.On_Pause();
    EXPECT_FALSE(s.Get_Pause()->Get_Visible());
}

// ---------------------------------------------------------------- the result

class Scene_Stage_Result_Test : public Scene_Stage_Test {
protected:
    // The board's final success with this score.
    void Win_With(int score) {
        // Reports the result as the board would, without playing. The score has to be set first
        // because stars and best score are worked out from it when the result arrives; the frame
        // after it lets the scene act on the report.
        Scene_Stage& s = play();
        s.Set_Score(score, false);
        s.Set_UI(STAGE_UI_RESULT);
        step(1, 10);
    }
};

TEST_F(Scene_Stage_Result_Test, AWinSavesStarsBestScoreAndTheStageReached) {
    // Grade scores of the fixture: 1000, 2000 and 3000.
    struct Case {
        // The stage played and the stage reached, both from zero. When they are equal the win
        // opens a new stage; a lower stage is a replay.
        int32_t stage, reached;
        uint8_t old_stars;
        int32_t old_best, score;
        uint8_t stars, best_stars;
        int32_t best, reached_after;
        bool new_stage, finished;
    };
    // A grade is met at its exact score: 2000 gives two stars and 1999 gives one. Even 999, with
    // no star, opens the next stage. Stars and best score are kept apart from the last result, so
    // a replay with 1000 reports one star while three stars and 9000 stay saved.
    const Case kCases[] = {
        {4, 4, 0, 0, 2000, 2, 2, 2000, 5, true, false},  // the newest stage, exactly two stars
        {4, 4, 0, 0, 1999, 1, 1, 1999, 5, true, false},
        {4, 30, 3, 9000, 1000, 1, 3, 9000, 30, false, false},  // a replay keeps the best
        {4, 30, 1, 1200, 3000, 3, 3, 3000, 30, false, false},
        {59, 59, 0, 0, 999, 0, 0, 999, 60, true, false},
        {419, 419, 0, 0, 3500, 3, 3, 3500, 419, false, true},  // the last stage finishes the game
    };
    for (const Case& c : kCases) {
        g_Info.Set_Stage(c.reached);
        g_Info.Set_Map_Rank(static_cast<uint16_t>(c.stage), c.old_stars);
        g_Info.Set_Map_Score(static_cast<uint16_t>(c.stage), c.old_best);
        Enter(c.stage);
        To_Play();
        // Read after entry, when the heart has already been taken, so a win should bring it to one
        // more than this.
        const int hearts = g_Info.Get_Heart();
        Win_With(c.score);
        // A fresh Info shows what reached the file. The last result and the new stage flag are
        // read from g_Info instead, as values for the current session.
        Info saved;
        saved.Load();
        const uint16_t i = static_cast<uint16_t>(c.stage);
        EXPECT_EQ(GAME_RESULT_TYPE_SUCCESS, g_Info.Get_Result_Last()) << c.stage;
        EXPECT_EQ(c.score, g_Info.Get_Score_Last()) << c.score;
        EXPECT_EQ(c.stars, g_Info.Get_Rank_Last()) << c.score;
        EXPECT_EQ(c.best_stars, saved.Get_Map_Rank(i)) << c.score;
        EXPECT_EQ(c.best, saved.Get_Map_Score(i)) << c.score;
        EXPECT_EQ(c.reached_after, saved.Get_Stage()) << c.stage;
        EXPECT_EQ(c.new_stage, g_Info.Get_New_Stage()) << c.stage;
        EXPECT_EQ(c.finished ? 1 : 0, g_Info.Get_Finish()) << c.stage;
        EXPECT_EQ(hearts + 1, saved.Get_Heart()) << "the entry's heart comes back";
        EXPECT_TRUE(play().Get_Popup_Result_Success()->Get_Visible());
        // The board reports its result once; a second report saves nothing more.
        play().Set_UI(STAGE_UI_RESULT);
        EXPECT_EQ(hearts + 1, g_Info.Get_Heart());
        Restart();
    }
}

TEST_F(Scene_Stage_Result_Test, StarTotalsAndMilestoneStagesSendTheirAchievements) {
    // Grade scores of the fixture: 1000, 2000 and 3000. The star total counts the stages below
    // the stage reached before the win unlocks the next one; the played stage keeps 3 stars.
    struct Case {
        // total is the number of stars to spread over the stages before the win.
        int32_t stage, reached, total;
        int star;       // index of the star achievement sent, -1 none
        int milestone;  // index of the stage achievement sent, -1 none
        const char* leaderboard;
    };
    // Star achievements come every 180 stars: 179 sends none, 180 sends index 0, 360 index 1 and
    // 900 index 4. Just the highest one reached is sent, without those below it. The leaderboard
    // gets the stage reached after the win, so 0 becomes 1, a replay leaves 100 as it is, and 419
    // stays at the end.
    const Case kCases[] = {
        {4, 100, 179, -1, -1, "100"}, {4, 100, 180, 0, -1, "100"},   {4, 300, 359, 0, -1, "300"},    {4, 300, 360, 1, -1, "300"},
        {4, 300, 900, 4, -1, "300"},  {0, 0, 0, -1, 0, "1"},         {59, 59, 177, -1, 1, "60"},     {59, 59, 174, -1, 1, "60"},
        {119, 200, 540, 2, 2, "200"}, {419, 419, 1257, 5, 7, "419"}, {418, 419, 1080, 5, -1, "419"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.stage) + " with " + std::to_string(c.total) + " stars");
        g_Info.Set_Stage(c.reached);
        int left = c.total;
        // A replayed stage gets its three stars first, so that the win cannot change the total. A
        // newest stage is left out because its stars are not counted yet.
        if (c.stage < c.reached && left >= 3) {
            g_Info.Set_Map_Rank(static_cast<uint16_t>(c.stage), 3);
            left -= 3;
        }
        // The rest goes out three at a time. For 179 stars with stage 4 played, 176 remain after
        // its own three: 58 stages get three and one gets the last two.
        for (int i = 0; i < c.reached && left > 0; ++i) {
            if (i == c.stage) continue;
            const int stars = left < 3 ? left : 3;
            g_Info.Set_Map_Rank(static_cast<uint16_t>(i), static_cast<uint8_t>(stars));
            left -= stars;
        }
        // Stops a case whose total does not fit into the stages reached, which would otherwise
        // test a smaller total than it states.
        ASSERT_EQ(0, left);
        // A stored best that this win cannot beat.
        g_Info.Set_Map_Score(static_cast<uint16_t>(c.stage), 999999);
        Enter(c.stage);
        Load();  // the first stage opens its tutorial: the board's report comes all the same
        // Forgets the calls made during entry and loading, so those counted below come from the
        // win.
        host().Clear();
        // A replay scores 3000 to match its stored three stars; a newest stage needs just a plain
        // win.
        Win_With(c.stage == c.reached ? 1000 : 3000);
        std::vector<std::string> expected;
        const Game_Settings& settings = Get_Game_Settings();
        // The star achievement is expected before the stage one, and the lists are compared in
        // order, so sending them the other way round fails.
        if (c.star >= 0) expected.push_back(settings.Achievement_Star[c.star]);
        if (c.milestone >= 0) expected.push_back(settings.Achievement_Stage[c.milestone]);
        std::vector<std::string> sent;
        for (const auto& call : host().Calls_To("SendAchievementBoardID")) sent.push_back(call.args.at(0).text);
        EXPECT_EQ(expected, sent);
        const auto board = host().Calls_To("SendReaderBoardStage");
        ASSERT_EQ(1u, board.size());
        EXPECT_EQ(c.leaderboard, board[0].args.at(0).text);
        Restart();
    }
}

TEST_F(Scene_Stage_Result_Test, WinningTheLastStageAgainChangesNeitherTheStageReachedNorTheFinish) {
    g_Info.Set_Stage(419);
    // The finish is already set, as after a first win of the last stage. The second win must
    // neither clear it nor announce a new stage, there being none beyond 419.
    g_Info.Set_Finish(1);
    Enter(419);
    To_Play();
    Win_With(3000);
    Info saved;
    saved.Load();
    EXPECT_EQ(419, saved.Get_Stage());
    EXPECT_EQ(1, g_Info.Get_Finish());
    EXPECT_FALSE(g_Info.Get_New_Stage());
}

TEST_F(Scene_Stage_Result_Test, OneSwapThatMeetsTheGoalWinsAndSavesTheStage) {
    g_Info.Set_Stage(4);
    // A score goal of 20 is low enough for a single match to meet it.
    Enter(4, {{10, 20}});
    To_Play();
    Play_A_Swap();
    // The long limit covers everything after the swap: the matches, the end the stage plays by
    // itself, and the result.
    ASSERT_TRUE(runUntil([&] { return play().Get_Popup_Result_Success()->Get_Visible(); }, 40)) << dumpTree();
    EXPECT_TRUE(play().Get_Result_Saved());
    Info saved;
    saved.Load();
    EXPECT_EQ(5, saved.Get_Stage());
    EXPECT_EQ(play().Get_Score(), saved.Get_Map_Score(4));
    // The expected stars come from the score actually reached, which depends on the matches, with
    // the fixture's three grade scores.
    EXPECT_EQ(Scene_Stage::Stars_For(play().Get_Score(), 1000, 2000, 3000), saved.Get_Map_Rank(4));
    EXPECT_EQ(5, saved.Get_Heart());
}

TEST_F(Scene_Stage_Result_Test, ALostStageSavesNoStarsAndUnlocksNothing) {
    g_Info.Set_Stage(4);
    // One move, and a goal no swap can reach.
    Enter(4, {{10, 100000}}, 0.3f, [](Stage_Map& m) { m.Header.Moves = 1; });
    To_Play();
    // This uses up the only move with the goal still far off, so the board fails on its own and
    // offers to continue.
    Play_A_Swap();
    ASSERT_TRUE(runUntil([&] { return play().Get_Popup_Fail()->Get_Visible(); }, 30)) << dumpTree();
    stepSeconds(1.0);
    // Declines the offer to continue; that is what turns the failed board into a failed result.
    play().Get_Popup_Fail()->Callback_Close(nullptr);
    ASSERT_TRUE(runUntil([&] { return play().Get_Popup_Result_Fail()->Get_Visible(); }, 5));
    EXPECT_FALSE(play().Get_Result_Saved());
    Info saved;
    saved.Load();
    EXPECT_EQ(GAME_RESULT_TYPE_FAIL, g_Info.Get_Result_Last());
    EXPECT_EQ(4, saved.Get_Stage());
    EXPECT_EQ(0, saved.Get_Map_Rank(4));
    EXPECT_EQ(0, saved.Get_Map_Score(4));
    // Of five hearts the entry took one, and a win alone would have returned it.
    EXPECT_EQ(4, saved.Get_Heart()) << "no heart back";
    EXPECT_FALSE(g_Info.Get_New_Stage());
}

TEST_F(Scene_Stage_Result_Test, AWonEventStageMovesTheChainOnAndGoesBackToTheEventMap) {
    // Event 2: its fourth stage, its fifth and last, and the last again once the chain is done
    // (the chain stays at its end). The scene plays the event's map and leaves the stage records
    // alone.
    struct Case {
        int32_t from, to, index;
    };
    // Each event has five stages. For event 2 the index is 5 plus the stage, held at the last one:
    // 3 gives 8, 4 gives 9, and 5, the finished chain, gives 9 again.
    for (const Case& c : {Case{3, 4, 8}, Case{4, 5, 9}, Case{5, 5, 9}}) {
        SCOPED_TRACE(c.from);
        g_Info.Set_Cafe(2);
        g_Info.Set_Event_Stage(c.from);
        g_Info.Set_Event_Play(true);
        const int32_t index = CResource::Get_Event_Map_Index(2, c.from);
        ASSERT_EQ(c.index, index);
        // The edit serves as a hook here: it runs before the scene loads and also writes the map
        // under the event's number, which is the index plus one. Without it the scene would have
        // no event map to play.
        Enter(4, {}, 0.3f, [&](Stage_Map& m) {
            std::string error;
            EXPECT_TRUE(Write_Stage_Map(m, maps_, index + 1, true, &error)) << error;
        });
        To_Play();
        const int hearts = g_Info.Get_Heart();
        Win_With(2500);
        EXPECT_EQ(c.to, g_Info.Get_Event_Stage());
        Info saved;
        saved.Load();
        // Event progress is loaded by its own call, apart from the stage records.
        saved.Load_Event();
        EXPECT_EQ(c.to, saved.Get_Event_Stage());
        // Stage 4 was selected on entry, yet its stars and score stay at zero: the win belongs to
        // the event.
        EXPECT_EQ(0, saved.Get_Map_Rank(4));
        EXPECT_EQ(0, saved.Get_Map_Score(4));
        EXPECT_EQ(hearts + 1, saved.Get_Heart());
        // No result popup: the scene fades straight to the event map.
        EXPECT_TRUE(eng::rt().inTransition());
        EXPECT_TRUE(runUntil([&] { return sceneName() == "Scene_Event" && !eng::rt().inTransition(); }, 3));
        Restart();
    }
}

// ---------------------------------------------------------------- gravity arrows

class Scene_Stage_Arrows_Test : public Scene_Stage_Test {};

TEST_F(Scene_Stage_Arrows_Test, OneGravityDirectionShowsNoArrowEver) {
    To_Play();
    Scene_Stage& s = play();
    // Direction states: 2 means the area needs no arrows and no sprites are made, 0 means waiting
    // for the next run, and 1 means arrows are walking.
    EXPECT_EQ(2, s.Get_Direction_State());
    EXPECT_EQ(nullptr, s.Get_Direction_SPR(0));
    stepSeconds(5.0);
    EXPECT_EQ(2, s.Get_Direction_State());
}

TEST_F(Scene_Stage_Arrows_Test, ArrowsWalkFromTheGeneratorsAlongTheFlowAndATouchHidesThem) {
    // The bottom right cell flows right, off the board: the area has two directions.
    Enter(4, {}, 0.3f, [](Stage_Map& m) { m.Area[0].Direction->Set(0, 8, 202); });
    Load();
    Scene_Stage& s = play();
    ASSERT_EQ(0, s.Get_Direction_State());
    // All 32 arrow sprites are made at loading and reused in each run; those a run does not need
    // stay hidden.
    ASSERT_NE(nullptr, s.Get_Direction_SPR(31));
    EXPECT_EQ(s.Get_Stage()->Get_Layer_Temp(), s.Get_Direction_SPR(0)->parent());
    for (int i = 0; i < 32; ++i) EXPECT_FALSE(s.Get_Direction_SPR(i)->visible()) << i;
    // Waiting for the banner's end: no run yet.
    ASSERT_TRUE(runUntil([&] { return s.Get_UI_Ready()->Get_Visible(); }, 30));
    EXPECT_EQ(0, s.Get_Direction_State());
    ASSERT_TRUE(runUntil([&] { return s.Get_Direction_State() == 1; }, 10));
    // One arrow on each of the nine generators of the top line, pointing down.
    ASSERT_EQ(9, s.Get_Direction_Count());
    for (int i = 0; i < 9; ++i) {
        Slot* cell = s.Get_Direction_Slot(i);
        ASSERT_NE(nullptr, cell);
        // This mark tells a generator cell, where new blocks enter and where a run therefore
        // begins.
        EXPECT_EQ(1, cell->Get_Create());
        EXPECT_TRUE(s.Get_Direction_SPR(i)->visible());
        EXPECT_EQ(0.0f, s.Get_Direction_SPR(i)->rotation());
        EXPECT_EQ(eng::Vec2(cell->Get_Pos_X(), cell->Get_Pos_Y()), s.Get_Direction_SPR(i)->position());
    }
    // Nine cells are in use, so the tenth sprite is the first that has to stay hidden.
    EXPECT_FALSE(s.Get_Direction_SPR(9)->visible());
    // Eight steps of 0.1 s bring the arrows to the bottom line; the last one turns right there.
    stepSeconds(0.8);
    for (int i = 0; i < 9; ++i) {
        const Slot* cell = s.Get_Direction_Slot(i);
        ASSERT_NE(nullptr, cell) << i;
        // The column index counts lines from the bottom here: from 8 at the top, eight steps lead
        // to 0.
        EXPECT_EQ(0, cell->Get_Col()) << i;
    }
    // A rotation of 0 points down and 270 points right. Arrow 8 stands on the cell that was
    // changed, while its neighbour on an unchanged cell still points down.
    EXPECT_EQ(270.0f, s.Get_Direction_SPR(8)->rotation());
    EXPECT_EQ(0.0f, s.Get_Direction_SPR(7)->rotation());
    // One more step: no cell follows, every arrow hides and the next run waits 3.5 s.
    stepSeconds(0.15);
    // 0.95 s have passed since the run began, just beyond the ninth step at 0.9 s that ends it.
    EXPECT_EQ(0, s.Get_Direction_State());
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(s.Get_Direction_SPR(i)->visible()) << i;
    stepSeconds(3.3);
    // About 3.35 s into the wait of 3.5 s the state must still be 0; the next 0.3 s go past it and
    // start a new run.
    EXPECT_EQ(0, s.Get_Direction_State());
    stepSeconds(0.3);
    ASSERT_EQ(1, s.Get_Direction_State());
    // A touch on the board hides them at once.
    stepSeconds(0.25);
    // Makes sure that arrows are showing at this moment, or the touch would have nothing to hide.
    ASSERT_TRUE(s.Get_Direction_SPR(0)->visible());
    tap(Cell_Point(4, 4));
    step(1, 10);
    EXPECT_EQ(0, s.Get_Direction_State());
    for (int i = 0; i < 32; ++i) EXPECT_FALSE(s.Get_Direction_SPR(i)->visible()) << i;
    // The cells are let go along with the sprites, so the broken run cannot carry on from where it
    // stood.
    EXPECT_EQ(nullptr, s.Get_Direction_Slot(0));
}

}  // namespace
}  // namespace stage_test
