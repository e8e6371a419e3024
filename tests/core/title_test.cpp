// The title scene from launch to the world map: loading, the worker, the host's sign-in
// answers (or their absence), the terms, the menu, the back key and Start.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Core_Test.h"
#include "Global_Func.h"
#include "Title_Harness.h"
#include "engine/audio.h"
#include "engine/http.h"

namespace test {
namespace {

using eng::Vec2;

// The tests on this fixture read the host's calls through host(). Time is simulated: step(n, 10)
// runs n frames of 10 ms, so 100 frames make one second in the frame counts below.
class Title_Test : public Title_Harness {};

// Records the title's percentage at the moments the worker calls the host.
class Watching_Host : public Recording_Host {
public:
    // The percentage is stored before the call is passed on, so it is the value at the moment of
    // calling. A repeated method overwrites its earlier entry, and calls made before a title is
    // set are recorded by the base class only.
    Host_Return Call(Call_Kind kind, const char* method, const char* signature, const std::vector<Host_Arg>& args) override {
        if (title) seen[method] = title->Get_Percentage();
        return Recording_Host::Call(kind, method, signature, args);
    }
    // Null until the test has entered the title, because the watcher is installed in SetUp, before
    // the title exists. The watcher does not own it.
    Scene_Title* title = nullptr;
    // The map has no lock. The one test that uses it runs the worker by hand with runPending.
    std::map<std::string, int> seen;
};

class Title_Watch_Test : public Title_Harness {
protected:
    // The watcher goes in after the base set-up and before a test enters the title, so the title's
    // calls reach watcher_. That is why the test reads watcher_.seen and not host().
    void SetUp() override {
        Title_Harness::SetUp();
        Set_Host_Activity(&watcher_);
    }
    Watching_Host watcher_;
};

// Walks the whole signed-out path in order and checks after each stage that the next has not begun
// by itself. The worker follows the atlases, the menu follows both host answers and the zoom, and
// the save and fade follow Start.
TEST_F(Title_Test, SignedOutLaunchRunsFromTheSplashToTheWorldMap) {
    Enter_Title();
    Scene_Title* title = Title();
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(Scene_Title::MODE_LOADING, title->Get_Mode());
    EXPECT_FLOAT_EQ(4.0f, title->Get_Background()->scale());
    ASSERT_NE(nullptr, title->Get_Percent_Label());
    EXPECT_EQ(Percent_Text(0), title->Get_Percent_Label()->text());
    EXPECT_NE(nullptr, find("frame:loading.png"));

    // One atlas a frame behind the percentage.
    const int kAfter[11] = {3, 5, 9, 13, 23, 30, 37, 43, 51, 59, 63};
    // Each frame asks for exactly one more atlas, and the percentage follows the uneven table.
    // After frame 0 it is 1 atlas and 3 %, after frame 10 it is 11 atlases and 63 %.
    for (int i = 0; i < 11; ++i) {
        step(1, 10);
        EXPECT_EQ(i + 1, Atlases_Asked()) << "frame " << i;
        EXPECT_EQ(kAfter[i], title->Get_Percentage()) << "frame " << i;
        EXPECT_EQ(Percent_Text(kAfter[i]), title->Get_Percent_Label()->text());
    }
    // The worker must not start in the frame that asks for the last atlas; it gets the next frame
    // to itself.
    EXPECT_EQ(0, host().Count("initGame"));

    // The worker: the host is told the game started, the game service is asked to sign in.
    step(1, 10);
    EXPECT_EQ(Scene_Title::LOADING_STARTED, title->Get_Loading_Step());
    EXPECT_EQ(1, host().Count("initGame"));
    EXPECT_EQ(1, host().Count("GoogleAutoLogIn"));
    // One frame took the percentage from 63 to 99. The last point is held back until the host's
    // sign-in answer is handled, so 100 appears only further down.
    EXPECT_EQ(99, title->Get_Percentage());
    EXPECT_EQ(Scene_Title::MODE_TITLE, title->Get_Mode());
    EXPECT_TRUE(g_Info.Get_Start());
    EXPECT_TRUE(logged("===>> Scene_Title::Lading() START"));
    EXPECT_EQ(11, Atlases_Asked());

    // Nothing more until the host reports its sign-in.
    stepSeconds(1.0);
    EXPECT_EQ(nullptr, title->Get_Title_Menu());
    EXPECT_TRUE(title->Get_Percent_Label()->visible());
    EXPECT_EQ(Percent_Text(99), title->Get_Percent_Label()->text());

    Answer_Signed_Out();
    step(2, 10);
    EXPECT_EQ(100, title->Get_Percentage());
    EXPECT_EQ(1, g_GameSparks_Finish);
    // The title leaves -10 in the global once it is done with the answer. The game-service and
    // sign-out globals end at the same value when theirs are handled.
    EXPECT_EQ(-10, g_Facebook_Connecting);
    EXPECT_FALSE(title->Get_Percent_Label()->visible());
    // Two separate answers are needed before the menu. The sign-in result is settled here, but the
    // title now waits for the game service.
    EXPECT_EQ(Scene_Title::TERMS_GOOGLE_WAIT, title->Get_Terms_Step());
    stepSeconds(1.0);
    EXPECT_EQ(nullptr, title->Get_Title_Menu()) << "the game-service answer is awaited";

    Answer_Game_Service(0);
    step(3, 10);
    EXPECT_EQ(-10, g_GooglePlay_Connecting);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_EQ(1, g_MUSIC_TYPE);
    // With the 3 frames above this makes 0.23 s since the game-service answer, and the background
    // is still on its way from scale 4 to 2. The menu then has 0.2 s more to appear, so it must be
    // there by 0.43 s.
    step(20, 10);
    EXPECT_EQ(nullptr, title->Get_Title_Menu()) << "the background is still zooming";
    EXPECT_GT(title->Get_Background()->scale(), 2.0f);
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Menu() != nullptr; }, 0.2));
    EXPECT_FLOAT_EQ(2.0f, title->Get_Background()->scale());
    EXPECT_FALSE(title->Get_Signed_In());
    // The menu exists one frame before the title step reaches 3. The other tests wait for step 3,
    // not just for the menu, before they use the buttons.
    step(1, 10);
    EXPECT_EQ(3, title->Get_Title_Step());

    // Start: the save is reconciled and written, then a 0.3 s fade to the world map.
    tap(title->Get_Button(0)->position());
    // The scene already counts as Scene_Main when the fade begins, so the name alone does not show
    // that the change is over; inTransition() does.
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main"; }, 0.5));
    EXPECT_TRUE(eng::rt().inTransition());
    EXPECT_EQ(1, host().Count("SaveJNI"));
    EXPECT_EQ(static_cast<size_t>(Info::ROOT_FILE_SIZE), Read_File(writable() + "root.txt").size());
    int frames = 0;
    // The limit of 100 frames keeps a fade that never ends from hanging the test. A 0.3 s fade at
    // 10 ms a frame should take 30 frames, give or take one.
    while (eng::rt().inTransition() && frames < 100) {
        step(1, 10);
        ++frames;
    }
    EXPECT_NEAR(30, frames, 1);
    EXPECT_EQ("Scene_Main", sceneName());
    EXPECT_NE(nullptr, find("tag:5000")) << "the chapter's map art";
}

// Forces the awkward order in which both host answers arrive before the worker has run. They must
// be kept, not lost and not acted on early.
TEST_F(Title_Watch_Test, TheMenuWaitsForTheWorkerAndTheSignInAnswer) {
    // In manual mode the job stays queued until runPending, so the test can hold the title in
    // loading for as long as it likes. It must be set before the title starts its worker.
    eng::Worker::setMode(eng::Worker::Mode::Manual);
    Enter_Title();
    Scene_Title* title = Title();
    watcher_.title = title;
    Run_Loading();
    EXPECT_EQ(1, eng::Worker::pendingCount());
    EXPECT_EQ(63, title->Get_Percentage());

    // The host answers while the worker has not run: the answer waits for the loading to end.
    Answer_Signed_Out();
    Answer_Game_Service(0);
    stepSeconds(1.0);
    EXPECT_EQ(Scene_Title::MODE_LOADING, title->Get_Mode());
    EXPECT_EQ(0, g_Facebook_Connecting) << "kept until loading has finished";
    EXPECT_EQ(nullptr, title->Get_Title_Menu());

    // The worker counts over its own range: the title showed 63 before it, 1 when initGame is
    // called, 98 at GoogleAutoLogIn and 99 at the end. A method that was never called would read
    // as 0 from the map, so these checks also prove that both calls were made.
    EXPECT_EQ(1, eng::Worker::runPending());
    EXPECT_EQ(1, watcher_.seen["initGame"]);
    EXPECT_EQ(98, watcher_.seen["GoogleAutoLogIn"]);
    EXPECT_EQ(99, title->Get_Percentage());
    EXPECT_EQ(Scene_Title::MODE_TITLE, title->Get_Mode());
    // No further answer is posted here, so the menu can only come from the two that were given
    // during loading.
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Menu() != nullptr; }, 1.0));
    EXPECT_EQ(100, title->Get_Percentage());
}

TEST_F(Title_Test, TheWorkerAlsoRunsOnItsOwnThread) {
    eng::Worker::setMode(eng::Worker::Mode::Thread);
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    // The worker runs on a real thread: give it real time, not only simulated frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The real-time deadline ends the loop if the worker never finishes, and the ASSERT after it
    // then reports the failure. The number of simulated frames needed varies from run to run, so
    // it is not checked.
    while (title->Get_Mode() == Scene_Title::MODE_LOADING && std::chrono::steady_clock::now() < deadline) {
        step(1, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(Scene_Title::MODE_LOADING, title->Get_Mode());
    Answer_Signed_Out();
    Answer_Game_Service(1);
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 2.0));
    EXPECT_EQ(1, host().Count("initGame"));
    EXPECT_EQ(1, host().Count("GoogleAutoLogIn"));
}

TEST_F(Title_Test, TheMenuHasItsSevenButtonsInPlace) {
    Ready_Title();
    Scene_Title* title = Title();
    struct Button_Case {
        const char* frame;
        Vec2 at;
        float scale;
        bool visible;
    };
    // Positions are local to the menu. The last entry shares (50, 62) with the leaderboard button
    // and is hidden, so only one of the two shows.
    const Button_Case kCases[7] = {
        {"btn_long_green.png", {240, 275}, 1.2f, true}, {"btn_facebook.png", {240, 160}, 1, true},
        {"btn_board.png", {50, 62}, 1, true},           {"btn_achive.png", {130, 62}, 1, true},
        {"btn_moregame.png", {350, 62}, 1, true},       {"btn_share.png", {430, 62}, 1, true},
        {"btn_gamecenter.png", {50, 62}, 1, false},
    };
    Menu_Ex* menu = title->Get_Title_Menu();
    // The count has to be right before the loop, which asks for buttons 0 to 6 and dereferences
    // each of them.
    ASSERT_EQ(7u, menu->children().size());
    for (int i = 0; i < 7; ++i) {
        eng::MenuItem* b = title->Get_Button(i);
        ASSERT_EQ(menu, b->parent());
        EXPECT_EQ(kCases[i].at, b->position()) << kCases[i].frame;
        EXPECT_FLOAT_EQ(kCases[i].scale, b->scale()) << kCases[i].frame;
        EXPECT_EQ(kCases[i].visible, b->visible()) << kCases[i].frame;
        // The search is limited to the button itself, so the same picture elsewhere in the scene
        // cannot satisfy it.
        EXPECT_NE(nullptr, Find_Node(b, std::string("frame:") + kCases[i].frame));
    }
    eng::Node* start = Find_Node(title->Get_Button(0), std::string("text:") + g_TEXT.Get_Text(1));
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(Vec2(130, 37), start->position());
    EXPECT_NE(nullptr, Find_Node(title->Get_Button(1), std::string("text:") + g_TEXT.Get_Text(6)));
    EXPECT_NE(nullptr, find("frame:eff_btn.png"));
    EXPECT_EQ(nullptr, find("frame:mark_rate.png")) << "the rating mark is for Korean only";
    EXPECT_EQ(2u, findAll("Skeleton").size());
    // With the menu at the origin a button's local position is also its scene position. Tests that
    // tap Get_Button(0)->position() directly depend on this.
    EXPECT_EQ(Vec2(0, 0), menu->position());
    // The legal notice names the publisher, as the options popup's does (one text for both).
    EXPECT_NE(nullptr, find(std::string("text:") + g_Legal_Notice));
    EXPECT_NE(std::string::npos, std::string(g_Legal_Notice).find("Quorvan"));
}

TEST_F(Title_Test, ButtonsCallTheHost) {
    Ready_Title();
    Scene_Title* title = Title();
    struct Call_Case {
        int button;
        const char* method;
    };
    const Call_Case kCases[] = {{2, "ShowReaderBoard"}, {3, "ShowAchievementBoard"}, {4, "CallGoogleHome"}, {5, "ShareView"}};
    for (const Call_Case& c : kCases) {
        Tap_Node(title->Get_Button(c.button));
        EXPECT_EQ(1, host().Count(c.method)) << c.method;
    }
    // The hidden game-centre button plays the sound and nothing else.
    host().Clear();
    // The button is hidden and cannot be tapped, so its handler is called directly. The record was
    // cleared just before, so anything left in it would come from this call.
    title->Callback_GameCenter(nullptr);
    EXPECT_TRUE(host().Calls().empty());
}

// Builds a second title in the same run, after the first has reached the world map. Loading,
// sign-in and zoom must all be skipped, but the configuration request is still made.
TEST_F(Title_Test, SecondVisitLoadsNothingAndBuildsTheMenuAtOnce) {
    Ready_Title();
    Tap_Node(Title()->Get_Button(0));
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 1.0));
    // Requests are compared with this count, while the host's record is simply cleared, so the
    // zero counts at the end cover the second visit alone.
    size_t requests = http().requests().size();
    host().Clear();

    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(Scene_Title::create());
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
    step(1, 10);
    Scene_Title* title = Title();
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(requests + 1, http().requests().size()) << "every visit asks for the configuration";
    EXPECT_EQ(nullptr, title->Get_Percent_Label());
    EXPECT_EQ(nullptr, find("frame:loading.png"));
    // The background starts at its final scale of 2, so there is no zoom to wait for and the fade
    // is the only delay before the menu.
    EXPECT_FLOAT_EQ(2.0f, title->Get_Background()->scale());
    while (eng::rt().inTransition()) step(1, 10);
    // Even with nothing to load, the title must not build its menu while the fade is running; it
    // does so one frame later.
    EXPECT_EQ(nullptr, title->Get_Title_Menu());
    step(1, 10);
    EXPECT_NE(nullptr, title->Get_Title_Menu()) << "built on the first frame after the fade";
    EXPECT_FLOAT_EQ(2.0f, title->Get_Background()->scale());
    step(1, 10);
    EXPECT_EQ(3, title->Get_Title_Step());
    EXPECT_EQ(0, host().Count("initGame"));
    EXPECT_EQ(0, host().Count("GoogleAutoLogIn"));
}

// ---- the host's answers, or none ----

TEST_F(Title_Test, SilentHostGoesOnSignedOutAfterFifteenSeconds) {
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    // Brackets the 15 s limit: at 14.8 s the title must still be waiting, and within the next 0.5
    // s, by 15.3 s, it must have given up.
    stepSeconds(14.8);
    EXPECT_EQ(0, g_GameSparks_Finish);
    EXPECT_EQ(nullptr, title->Get_Title_Menu());
    EXPECT_TRUE(runUntil([] { return g_GameSparks_Finish == 1; }, 0.5));
    EXPECT_TRUE(logged("no sign-in answer"));
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 1.0)) << "the game-service wait gives up too";
    EXPECT_FALSE(title->Get_Signed_In());
    // Text 6 is the social button's label when signed out; text 161 takes its place when signed
    // in.
    EXPECT_NE(nullptr, Find_Node(title->Get_Button(1), std::string("text:") + g_TEXT.Get_Text(6)));
    EXPECT_EQ(-10, g_Facebook_Connecting);
}

TEST_F(Title_Test, BackendNotReadyIsCheckedFiveTimesWithDoublingWaitsThenTheTitleGoesOn) {
    host().Answer("isGSAvailable", 0);
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    Answer_Game_Service(0);
    // The value 100 is the "not ready" answer. It makes the title check the backend with
    // isGSAvailable instead of finishing the sign-in.
    Post([] { g_Facebook_Connecting = 100; });

    // Two checks within one frame would store the same frame twice and show up as a wait of 0,
    // which the comparison below rejects.
    std::vector<int> checks;  // frame of each check
    int finished = -1;
    for (int frame = 0; frame < 2500 && finished < 0; ++frame) {
        step(1, 10);
        while (static_cast<int>(checks.size()) < host().Count("isGSAvailable")) checks.push_back(frame);
        // Checked on every frame because the title passes through the same waiting state again and
        // again, and the percentage must not creep past 100 meanwhile.
        EXPECT_LE(title->Get_Percentage(), 100);
        if (g_GameSparks_Finish == 1) finished = frame;
    }
    ASSERT_EQ(5u, checks.size());
    const int kWait[] = {100, 200, 400, 800};  // 1, 2, 4 and 8 s
    for (size_t i = 1; i < checks.size(); ++i) EXPECT_EQ(kWait[i - 1], checks[i] - checks[i - 1]) << "check " << i;
    // The waits add up to 100 + 200 + 400 + 800 = 1500 frames, so the title gives up at the fifth
    // check itself, with no sixth wait. This total equals the 15 s allowed to a silent host, which
    // is why the log is checked as well.
    EXPECT_NEAR(1500, finished - checks[0], 2) << "the fifth check gives up, 15 s after the first";
    EXPECT_FALSE(logged("no sign-in answer")) << "the waits are the title's own, not a silent host";
    // A new sign-in is started only when a check finds the backend ready, which never happens
    // here.
    EXPECT_EQ(0, host().Count("initFacebook"));
    EXPECT_EQ(5, g_GameSparks_Wait_Count);
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 1.0));
    EXPECT_FALSE(title->Get_Signed_In());
    EXPECT_EQ(100, title->Get_Percentage());
}

// A backend that reports ready but whose sign-in still answers "not ready" every time: the
// title signs in again only as often as its checks allow, ever later, then goes on.
TEST_F(Title_Test, SignInsAnsweredNotReadyEachTimeEndAfterTheFifthCheck) {
    host().Answer("isGSAvailable", 1);
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    Answer_Game_Service(0);
    Post([] { g_Facebook_Connecting = 100; });

    std::vector<int> signIns;  // frame of each sign-in the title starts
    int finished = -1;
    for (int frame = 0; frame < 3000 && finished < 0; ++frame) {
        step(1, 10);
        while (static_cast<int>(signIns.size()) < host().Count("initFacebook")) {
            signIns.push_back(frame);
            // Each new sign-in gets the "not ready" answer straight away, so the gaps between
            // sign-ins come from the title's own waits and not from a slow host.
            Post([] { g_Facebook_Connecting = 100; });
        }
        if (g_GameSparks_Finish == 1) finished = frame;
    }
    ASSERT_EQ(5u, signIns.size()) << "one per check of the backend";
    // Five sign-ins give four gaps and so three comparisons, the first of which needs entries 0, 1
    // and 2. Only growth is required here, not exact lengths.
    for (size_t i = 2; i < signIns.size(); ++i) {
        EXPECT_GT(signIns[i] - signIns[i - 1], signIns[i - 1] - signIns[i - 2]) << "the waits grow";
    }
    ASSERT_GE(finished, 0) << "the title gives up";
    EXPECT_EQ(5, host().Count("isGSAvailable"));
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 1.0));
    EXPECT_FALSE(title->Get_Signed_In());
    // Another 6 s of frames would reveal a retry that was still scheduled after the title gave up.
    step(600, 10);
    EXPECT_EQ(5, host().Count("initFacebook")) << "and signs in no more";
}

TEST_F(Title_Test, BackendReadyOnARetrySignsInAgain) {
    host().Answer("isGSAvailable", 0);
    host().Answer("IsFaceBook", 1);
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    Post([] { g_Facebook_Connecting = 100; });
    // The backend turns ready only after the second check has failed. The third check comes 2 s
    // later, which fits in the 3 s allowed for the new sign-in.
    ASSERT_TRUE(runUntil([&] { return host().Count("isGSAvailable") == 2; }, 2.0));
    host().Answer("isGSAvailable", 1);
    ASSERT_TRUE(runUntil([&] { return host().Count("initFacebook") == 1; }, 3.0));
    EXPECT_EQ(3, host().Count("isGSAvailable"));
    // Finding the backend ready does not finish the sign-in. The title has to wait for the host's
    // answer to the new attempt.
    EXPECT_EQ(0, g_GameSparks_Finish);
    Answer_Signed_In();
    Answer_Game_Service(1);
    EXPECT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 1.0));
    EXPECT_TRUE(title->Get_Signed_In());
    EXPECT_NE(nullptr, Find_Node(title->Get_Button(1), std::string("text:") + g_TEXT.Get_Text(161)));
}

// ---- terms ----

TEST_F(Title_Test, KoreanFirstStartShowsBothTermsBoxesOnceAndRemembersTheAgreement) {
    // The language has to be set before the title is entered, as it decides whether loading ends
    // in the terms or goes on to the title.
    Env_Set_Language_My("ko");
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    EXPECT_EQ(Scene_Title::MODE_TERMS, title->Get_Mode());
    // On the terms path the percentage is already 100 when loading ends, where the path without
    // terms stops at 99 until the sign-in answer.
    EXPECT_EQ(100, title->Get_Percentage());
    EXPECT_EQ(0, host().Count("GoogleAutoLogIn")) << "the game service waits for the terms";
    stepSeconds(0.5);
    EXPECT_FALSE(title->Get_Box_Terms(0)->Get_Visible()) << "not before the host's sign-in report";

    Answer_Signed_Out();
    step(2, 10);
    Box_Terms* a = title->Get_Box_Terms(0);
    Box_Terms* b = title->Get_Box_Terms(1);
    ASSERT_TRUE(a->Get_Visible());
    ASSERT_TRUE(b->Get_Visible());
    EXPECT_EQ(Vec2(240, 600), a->Get_Panel()->position());
    EXPECT_EQ(Vec2(240, 215), b->Get_Panel()->position());
    EXPECT_FLOAT_EQ(12500, a->Get_Height());
    EXPECT_FLOAT_EQ(3556, b->Get_Height());
    EXPECT_NE(nullptr, Find_Node(a->Get_Panel(), std::string("text:") + g_TEXT.Get_Text(3)));
    EXPECT_NE(nullptr, Find_Node(b->Get_Panel(), std::string("text:") + g_TEXT.Get_Text(4)));
    EXPECT_GT(a->Get_Line_Count(), 0);
    EXPECT_FALSE(find("frame:loading.png")->visible());

    Tap_Node(a->Get_Button());
    EXPECT_TRUE(a->Get_Agree());
    EXPECT_FALSE(b->Get_Agree());
    // One agreement is not enough. The second one writes the file, and it does so while both boxes
    // are still on the screen, before they hide.
    EXPECT_FALSE(Scene_Title::CHK_Terms_Agree());
    Tap_Node(b->Get_Button());
    EXPECT_TRUE(b->Get_Agree());
    EXPECT_EQ(LE32(2), Read_File(writable() + "Terms.txt"));
    EXPECT_TRUE(a->Get_Visible());
    // The boxes stay for a moment after the last press and must be gone within 0.35 s. The game
    // service is asked only after that.
    EXPECT_TRUE(runUntil([&] { return !a->Get_Visible(); }, 0.35));
    EXPECT_FALSE(b->Get_Visible());
    EXPECT_EQ(Scene_Title::MODE_TITLE, title->Get_Mode());
    EXPECT_EQ(1, host().Count("GoogleAutoLogIn"));
    EXPECT_EQ(Scene_Title::TERMS_GOOGLE_WAIT, title->Get_Terms_Step());
    stepSeconds(0.5);
    EXPECT_EQ(nullptr, title->Get_Title_Menu());
    Answer_Game_Service(1);
    ASSERT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 1.0));
    EXPECT_NE(nullptr, find("frame:mark_rate.png"));

    // The next run: no terms, and the game service is asked again (once per run).
    Relaunch();
    Enter_Title();
    // The earlier pointer belongs to the title of the previous run, so it is fetched again before
    // use.
    title = Title();
    Run_Loading();
    EXPECT_EQ(Scene_Title::MODE_TITLE, title->Get_Mode());
    EXPECT_EQ(99, title->Get_Percentage());
    EXPECT_EQ(1, host().Count("GoogleAutoLogIn"));
    Answer_Signed_Out();
    Answer_Game_Service(1);
    ASSERT_TRUE(runUntil([&] { return title->Get_Title_Step() == 3; }, 1.0));
    // When the terms are already agreed the boxes are not built at all, so there is no panel, not
    // merely a hidden one.
    EXPECT_EQ(nullptr, title->Get_Box_Terms(0)->Get_Panel());
}

TEST_F(Title_Test, TermsTakeDragsOnlyWhileTheyShow) {
    Env_Set_Language_My("ko");
    Enter_Title();
    Scene_Title* title = Title();
    Run_Loading();
    Answer_Signed_Out();
    step(2, 10);
    Box_Terms* a = title->Get_Box_Terms(0);
    // Moves the finger 100 units up inside the first box, and the content follows one to one.
    // Speed is left over at release, which moves it further on the next frame, while the second
    // box stays where it was.
    drag({240, 520}, {240, 620}, 10);
    EXPECT_NEAR(100, a->Get_Content()->positionY(), 0.01);
    EXPECT_GT(a->Get_Speed(), 0);
    step(1, 10);
    EXPECT_GT(a->Get_Content()->positionY(), 100) << "the fling runs every frame";
    EXPECT_FLOAT_EQ(0, title->Get_Box_Terms(1)->Get_Content()->positionY());
}

// ---- the back key ----

TEST_F(Title_Test, BackKeyInTheTermsEndsTheProgram) {
    Env_Set_Language_My("ko");
    Enter_Title();
    Run_Loading();
    Answer_Signed_Out();
    step(2, 10);
    // In the terms the back key quits at once and does not open the quit popup.
    back();
    EXPECT_TRUE(eng::rt().quitRequested());
    EXPECT_EQ(nullptr, Title()->Get_Quit_Popup());
}

// Presses the key in three states: during loading, while waiting for the sign-in answer, and while
// waiting for the game service. None of them may quit or open the popup.
TEST_F(Title_Test, BackKeyDoesNothingBeforeTheTitleIsReady) {
    Enter_Title();
    back();
    Run_Loading();
    back();
    Answer_Signed_Out();
    step(2, 10);
    back();
    EXPECT_FALSE(eng::rt().quitRequested());
    EXPECT_EQ(nullptr, Title()->Get_Quit_Popup());
}

TEST_F(Title_Test, BackKeyOpensAndClosesTheQuitPopup) {
    Ready_Title();
    Scene_Title* title = Title();
    back();
    ASSERT_NE(nullptr, title->Get_Quit_Popup());
    EXPECT_TRUE(title->Get_Quit_Popup()->visible());
    EXPECT_TRUE(title->Get_Dim()->visible());
    EXPECT_EQ(Vec2(240, 400), title->Get_Quit_Popup()->position());
    EXPECT_NE(nullptr, Find_Node(title->Get_Quit_Popup(), std::string("text:") + g_TEXT.Get_Text(2)));
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(0, title->Get_Button(0)->scale()) << "the title shrinks away";

    back();
    EXPECT_FALSE(title->Get_Quit_Popup()->visible());
    EXPECT_FALSE(title->Get_Dim()->visible());
    // Each button must return to its own scale, 1.2 for Start and 1.0 for the social button, so
    // restoring all of them to 1 would fail here.
    stepSeconds(0.4);
    EXPECT_FLOAT_EQ(1.2f, title->Get_Button(0)->scale());
    EXPECT_FLOAT_EQ(1.0f, title->Get_Button(1)->scale());

    // More games leaves the popup open; OK ends the program.
    back();
    // The search finds the picture, while the tap has to go to the menu item that holds it, hence
    // parent().
    eng::Node* more = Find_Node(title->Get_Quit_Popup(), "frame:btn_long_moregame.png")->parent();
    Tap_Node(more);
    EXPECT_EQ(1, host().Count("CallGoogleHome"));
    EXPECT_TRUE(title->Get_Quit_Popup()->visible());
    EXPECT_FALSE(eng::rt().quitRequested());
    // OK and Cancel use the same frame, so they can only be told apart by order: index 0 is OK and
    // index 1 is Cancel.
    std::vector<eng::Node*> yellow = Find_All(title->Get_Quit_Popup(), "frame:btn_yellow.png");
    ASSERT_EQ(2u, yellow.size());
    Tap_Node(yellow[0]->parent());
    EXPECT_TRUE(eng::rt().quitRequested());
}

TEST_F(Title_Test, QuitPopupCancelButtonHidesIt) {
    Ready_Title();
    Scene_Title* title = Title();
    back();
    std::vector<eng::Node*> yellow = Find_All(title->Get_Quit_Popup(), "frame:btn_yellow.png");
    ASSERT_EQ(2u, yellow.size());
    EXPECT_EQ(Vec2(305, 55), yellow[1]->parent()->position());
    Tap_Node(yellow[1]->parent());
    EXPECT_FALSE(title->Get_Quit_Popup()->visible());
    EXPECT_FALSE(eng::rt().quitRequested());
}

// ---- the social button ----

TEST_F(Title_Test, SocialLoginOpensTheBoxAndAResultChangesTheButton) {
    Ready_Title();
    Scene_Title* title = Title();
    Box_FaceBook* box = title->Get_Box_FaceBook();
    Tap_Node(title->Get_Button(1));
    EXPECT_EQ(1, host().Count("initFacebook"));
    // A manual sign-in sets the flag, which was 1 after launch, back to 0 until its result is
    // known.
    EXPECT_EQ(0, g_GameSparks_Finish);
    ASSERT_TRUE(box->Get_Visible());
    EXPECT_EQ(Box_FaceBook::STATE_WAIT, box->Get_State());
    // While the box is up the title is paused and its menu disabled, so the buttons beneath cannot
    // start a second sign-in.
    EXPECT_FALSE(title->Get_Run());
    EXPECT_FALSE(title->Get_Title_Menu()->isEnabled());

    // The back key over the waiting box opens the quit popup; closing that leaves the box.
    back();
    EXPECT_TRUE(title->Get_Quit_Popup()->visible());
    back();
    EXPECT_TRUE(box->Get_Visible());

    // The host's reply to IsFaceBook is set before the sign-in answer is posted, so it is already
    // 1 when the title handles that answer.
    host().Answer("IsFaceBook", 1);
    Answer_Signed_In();
    step(2, 10);
    EXPECT_EQ(Box_FaceBook::STATE_SIGNED_IN, box->Get_State());
    EXPECT_TRUE(title->Get_Signed_In());
    EXPECT_NE(nullptr, Find_Node(title->Get_Button(1), std::string("text:") + g_TEXT.Get_Text(161)));

    // A result showing: the back key closes the box and the title comes back.
    back();
    EXPECT_FALSE(box->Get_Visible());
    EXPECT_TRUE(title->Get_Run());
    EXPECT_TRUE(title->Get_Title_Menu()->isEnabled());
    stepSeconds(0.4);

    // Signed in, the button signs out; the label changes when the host confirms.
    Tap_Node(title->Get_Button(1));
    EXPECT_EQ(1, host().Count("fbLogout"));
    EXPECT_FALSE(box->Get_Visible());
    // The request alone changes nothing on the screen. The value -1 is the host's confirmation,
    // and the title then swaps the label and resets the global to -10.
    Post([] { g_Facebook_DisConnecting = -1; });
    step(2, 10);
    EXPECT_FALSE(title->Get_Signed_In());
    EXPECT_NE(nullptr, Find_Node(title->Get_Button(1), std::string("text:") + g_TEXT.Get_Text(6)));
    EXPECT_EQ(-10, g_Facebook_DisConnecting);
}

TEST_F(Title_Test, FailedManualLoginStillLetsALaterTitleBuildItsMenu) {
    host().Answer("isGSAvailable", 0);
    Ready_Title();
    Scene_Title* title = Title();
    Tap_Node(title->Get_Button(1));
    Post([] { g_Facebook_Connecting = 100; });
    // The backend never becomes ready, so the box fails only after the full series of checks, 1 +
    // 2 + 4 + 8 = 15 s, just inside the 16 s allowed.
    ASSERT_TRUE(runUntil([&] { return title->Get_Box_FaceBook()->Get_State() == Box_FaceBook::STATE_FAIL; }, 16.0));
    // The sign-in had set this flag to 0. It must be 1 again even after a failure, because the
    // title created next gets no new sign-in answer to set it.
    EXPECT_EQ(1, g_GameSparks_Finish);
    Tap_Node(title->Get_Box_FaceBook()->Get_Ok());
    EXPECT_FALSE(title->Get_Box_FaceBook()->Get_Visible());

    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(Scene_Title::create());
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
    // The old title can still be the one found just after the scene is replaced, so the condition
    // first waits for a different one. The null check has to come before the step is read.
    EXPECT_TRUE(runUntil([&] { return Title() != title && Title() && Title()->Get_Title_Step() == 3; }, 1.0));
}

// ---- Start ----

TEST_F(Title_Test, StartLeavesOnceWhateverIsTappedOrPressedDuringTheFade) {
    Ready_Title();
    Scene_Title* title = Title();
    // The extra reference keeps the pointer valid for the late Callback_Start call, even if the
    // engine has dropped the old scene. It is given back with release() at the end.
    title->retain();
    int scenes = 0;
    // The observer captures the local counter by reference, so it must be removed before the test
    // returns.
    eng::rt().setSceneObserver([&](eng::Scene*) { ++scenes; });
    eng::Vec2 start = title->Get_Button(0)->position();
    tap(start);
    tap(start);  // refused while the first press is still animating
    step(12, 10);
    EXPECT_EQ(1, scenes);
    EXPECT_TRUE(eng::rt().inTransition());
    tap(start);
    back();
    title->Callback_Start(nullptr);  // a late handler
    while (eng::rt().inTransition()) step(1, 10);
    // A few frames after the fade give a second scene change or save, if one had been queued, the
    // chance to show up in the counts.
    step(5, 10);
    EXPECT_EQ(1, scenes);
    EXPECT_EQ(1, host().Count("SaveJNI"));
    EXPECT_EQ("Scene_Main", sceneName());
    title->release();
    eng::rt().setSceneObserver(nullptr);
}

std::string g_Player_Id;
// The id source is a plain function and cannot capture test data, so the text lives in a global.
// The returned pointer holds only until that string changes.
const char* Player_Id() { return g_Player_Id.c_str(); }

// The local save belongs to another player than the one who signs in, and the backend's copy has
// not arrived. Start must still open the world map, but write neither the local files nor the
// cloud save.
TEST_F(Title_Test, StartBeforeTheBackendCopyArrivedChangesNeitherCopy) {
    {
        // The inner block writes a known save to disk through a temporary Info, which is gone
        // before the title starts. Options are saved by a call of their own.
        Info local;
        local.Set_Stage(20);
        local.Set_Jewel(77);
        local.Set_Heart(5);  // full: the world map's hearts clock has nothing to save
        local.Get_Option()->Set_Language(13);
        local.Get_Option()->Save();
        local.Save();
    }
    // The owner name is 12 characters, padded with 52 zero bytes to 64, and differs from the id
    // that signs in below.
    const std::string owner = std::string("someone-else") + std::string(52, '\0');
    Write_File(writable() + "fd.txt", owner);
    const std::string root = Read_File(writable() + "root.txt");
    ASSERT_EQ(static_cast<size_t>(Info::ROOT_FILE_SIZE), root.size());
    // Clears whatever the preparation above made the host record, so the SaveJNI count at the end
    // covers only the title and Start.
    host().Clear();
    host().Answer("IsFaceBook", 1);
    g_Player_Id = "1234567890";
    g_Info.Set_Player_Id_Source(Player_Id);

    Enter_Title();
    Run_Loading();
    Answer_Signed_In();
    Answer_Game_Service(1);
    ASSERT_TRUE(runUntil([&] { return Title() && Title()->Get_Title_Step() == 3; }, 2.0));
    Tap_Node(Title()->Get_Button(0));
    EXPECT_EQ("Scene_Main", sceneName());
    EXPECT_EQ(0, host().Count("SaveJNI")) << "the cloud save is left alone";
    // The files are compared byte for byte with their contents before launch, so even a rewrite
    // with the same stage and jewels but other bytes would be noticed.
    EXPECT_EQ(root, Read_File(writable() + "root.txt"));
    EXPECT_EQ(owner, Read_File(writable() + "fd.txt"));
    EXPECT_EQ(20, g_Info.Get_Stage());
    EXPECT_EQ(77, g_Info.Get_Jewel());
    EXPECT_TRUE(logged("backend copy not here yet"));
    // The source is global and would otherwise give this player's id to the tests that follow.
    g_Info.Set_Player_Id_Source(nullptr);
}

}  // namespace
}  // namespace test
