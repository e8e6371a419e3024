// The desktop stand-in host: its profiles answer the game's calls later, from their own thread,
// through the native callback entry points, the same way on every run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CResource.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Scene_Title.h"
#include "Stand_In_Host.h"
#include "Status_Flags.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "support/Harness.h"
#include "support/Test_Env.h"

namespace {

// Runs on a manual clock, so no answer falls due until a test calls Run_Ticks. The tests then read
// the game's globals, which is why they are reset before each one.
class Stand_In_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        Reset_Globals();
    }
    // The game holds only a bare pointer to the host, so it is detached before host_ is destroyed,
    // and the engine goes down last.
    void TearDown() override {
        Set_Host_Activity(nullptr);
        host_.reset();
        Engine_Test::TearDown();
    }
    // Replaces any earlier host, so one test can go through several profiles. An unknown name is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    Stand_In_Host& Host(const std::string& profile) {
        Stand_In_Host::Profile p;
        EXPECT_TRUE(Stand_In_Host::Find_Profile(profile, p)) << profile;
        host_ = std::make_unique<Stand_In_Host>(p, Stand_In_Host::Clock::Manual);
        Set_Host_Activity(host_.get());
        return *host_;
    }
    // The host's clock moves on; what fell due reaches the game at the next frame.
    void Run_Ticks(uint64_t ticks) {
        // The order matters: Advance makes answers due, Wait_Idle lets the host's own thread
        // finish handing them over, and only then does the frame run that delivers them. Stepping
        // sooner would make the result depend on thread timing.
        host_->Advance(ticks);
        host_->Wait_Idle();
        step();
    }
    // What the title does with a signed-in player: the automatic sign-in is answered "not
    // ready", so it signs in again once the backend is; that one is answered with the player.
    void Sign_In_As_The_Title_Does() {
        // A failed ASSERT in here leaves only this helper, not the calling test, but the test is
        // still marked as failed.
        initGame();
        Run_Ticks(Stand_In_Host::SIGN_IN_TICKS);
        ASSERT_EQ(g_Facebook_Connecting, 100);
        g_Facebook_Connecting = -10;
        // SIGN_IN_TICKS have already passed since initGame, so the difference brings the clock to
        // exactly BACKEND_READY_TICKS.
        Run_Ticks(Stand_In_Host::BACKEND_READY_TICKS - Stand_In_Host::SIGN_IN_TICKS);
        ASSERT_TRUE(isGSAvailableJNI());
        gsFBLoginJNI();
        Run_Ticks(Stand_In_Host::SIGN_IN_TICKS);
        ASSERT_EQ(g_Facebook_Connecting, -1);
    }
    std::unique_ptr<Stand_In_Host> host_;
};

TEST_F(Stand_In_Test, ProfilesByName) {
    // Vector equality also checks the order, so adding or moving a profile means changing this
    // list.
    const std::vector<std::string> want = {"signed-out",   "signed-in",    "purchase-fail", "purchase-never-answer",
                                           "backend-late", "backend-never"};
    EXPECT_EQ(Stand_In_Host_Profiles(), want);
    Stand_In_Host::Profile p;
    EXPECT_FALSE(Stand_In_Host::Find_Profile("nobody", p));
    // A refused name must leave no host behind, which the null check after it confirms.
    EXPECT_FALSE(Install_Stand_In_Host("nobody"));
    EXPECT_EQ(Get_Host_Activity(), nullptr);
}

TEST_F(Stand_In_Test, SignedInDeliversThePlayerFriendsAndBackendCopyInTurn) {
    Host("signed-in");
    initGame();
    // Stopping one tick short and then running one more pins the answer to the exact tick, not
    // merely to some time before it.
    Run_Ticks(Stand_In_Host::SIGN_IN_TICKS - 1);
    EXPECT_EQ(g_Facebook_Connecting, -10);
    Run_Ticks(1);
    EXPECT_EQ(g_Facebook_Connecting, 100);  // the backend is not ready yet
    EXPECT_EQ(g_GameSparks_Finish, 0);
    EXPECT_FALSE(isGSAvailableJNI());
    // Put back to the waiting value so that a second, unwanted answer to the first sign-in would
    // show up as a change.
    g_Facebook_Connecting = -10;
    Run_Ticks(Stand_In_Host::BACKEND_READY_TICKS - Stand_In_Host::SIGN_IN_TICKS);
    EXPECT_TRUE(isGSAvailableJNI());
    EXPECT_EQ(g_Facebook_Connecting, -10) << "the first sign-in has had its one answer";
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_ID, "NONE");

    // Signed in again once the backend is ready, the normal answer follows.
    gsFBLoginJNI();
    // Counted from the second sign-in call, so this answer takes as long as the first one did.
    Run_Ticks(Stand_In_Host::SIGN_IN_TICKS - 1);
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_ID, "NONE");
    Run_Ticks(1);
    EXPECT_EQ(g_Facebook_Connecting, -1);
    EXPECT_EQ(g_GameSparks_Finish, 1);
    EXPECT_TRUE(IsFaceBook());
    EXPECT_EQ(std::string(g_Resource.Get_Facebook_Info(0)->m_ID), Stand_In_Host::Player_Id());
    // Slot 0 is the player and slots 1 to 8 the friends. Stages follow n * 37 modulo 420: friend 1
    // is at 37 and friend 8 at 296. Slot 9 stays at "NONE", showing that the list ends there.
    for (int n = 1; n <= 8; ++n) {
        const Facebook_Info* f = g_Resource.Get_Facebook_Info(n);
        EXPECT_EQ(std::string(f->m_Name), Stand_In_Host::Friend_Name(n));
        EXPECT_EQ(std::string(f->m_ID), Stand_In_Host::Friend_Id(n));
        EXPECT_EQ(f->m_Stage, (n * 37) % 420);
    }
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(9)->m_ID, "NONE");
    EXPECT_STREQ(g_Info.Get_Price_Item(0), "$0.99");
    EXPECT_FALSE(g_Info.Is_SAVE_SERVER_INFO());
    // The saved copy comes later than the player. With SIGN_IN_TICKS already used up, this reaches
    // BACKEND_SOON_TICKS after the sign-in call.
    Run_Ticks(Stand_In_Host::BACKEND_SOON_TICKS - Stand_In_Host::SIGN_IN_TICKS);
    ASSERT_TRUE(g_Info.Is_SAVE_SERVER_INFO());
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Stage, 12);
    EXPECT_EQ(host_->Pending(), 0u);

    // A later sign-in is answered normally at once, the backend staying ready.
    g_Facebook_Connecting = -10;
    gsFBLoginJNI();
    Run_Ticks(Stand_In_Host::SIGN_IN_TICKS);
    EXPECT_EQ(g_Facebook_Connecting, -1);

    gsMsgGetListJNI();
    Run_Ticks(Stand_In_Host::SHORT_TICKS);
    EXPECT_TRUE(g_Resource.IsFinish_Post());
    EXPECT_EQ(g_Resource.Get_Post_Count(), 3);
    // The sender of the first post must be found by id among the known players, or the lookup
    // gives null.
    EXPECT_NE(g_Resource.Get_Facebook_Info(g_Resource.Get_Post_Info(0)->m_ID), nullptr);
}

// A failed sign-in reads 0 in g_Facebook_Connecting, against -1 for success and 100 for "not
// ready". g_GameSparks_Finish still becomes 1, so code waiting on it is released on failure too.
TEST_F(Stand_In_Test, SignedOutFailsTheAutomaticSignInButAManualOneWorks) {
    Host("signed-out");
    initGame();
    Google_AutoLogIn();
    Run_Ticks(Stand_In_Host::SIGN_IN_TICKS);
    EXPECT_EQ(g_Facebook_Connecting, 0);
    EXPECT_EQ(g_GameSparks_Finish, 1);
    EXPECT_EQ(g_GooglePlay_Connecting, 0);
    EXPECT_FALSE(IsFaceBook());
    EXPECT_FALSE(Google_Is_Signed());
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_ID, "NONE");
    // Signed out, the list request still finishes, with no posts in it, so a caller waiting on
    // IsFinish_Post does not hang.
    gsMsgGetListJNI();
    Run_Ticks(Stand_In_Host::SHORT_TICKS);
    EXPECT_EQ(g_Resource.Get_Post_Count(), 0);
    EXPECT_TRUE(g_Resource.IsFinish_Post());

    gsFBLoginJNI();
    // The manual sign-in clears the finish flag at once, before any tick, so the 1 left by the
    // failed attempt cannot be taken for its answer.
    EXPECT_EQ(g_GameSparks_Finish, 0);
    Run_Ticks(Stand_In_Host::SIGN_IN_TICKS);
    EXPECT_TRUE(IsFaceBook());
    EXPECT_EQ(g_GameSparks_Finish, 1);
    fbLogoutJNI();
    Run_Ticks(Stand_In_Host::SHORT_TICKS);
    EXPECT_EQ(g_Facebook_DisConnecting, -1);
    EXPECT_FALSE(IsFaceBook());
}

TEST_F(Stand_In_Test, PurchasesSucceedFailOrNeverAnswer) {
    // Each row gives the expected billing result (1 bought, 2 failed, 0 still unanswered) and what
    // the ledger hands out: item 3, as passed to InApp_Buy, or NONE.
    const struct {
        const char* profile;
        int flag;
        int credited;
    } rows[] = {
        {"signed-in", 1, 3},
        {"purchase-fail", 2, Purchase_Ledger::NONE},
        {"purchase-never-answer", 0, Purchase_Ledger::NONE},
    };
    for (const auto& r : rows) {
        Host(r.profile);
        // Ledger and result flag are cleared for each row, or the success in the first row could
        // carry over into the next two.
        g_Purchase_Ledger.Reset();
        g_InApp_Billing_Result = 0;
        InApp_Buy(3);
        Run_Ticks(Stand_In_Host::PURCHASE_TICKS - 1);
        EXPECT_EQ(g_InApp_Billing_Result, 0) << r.profile;
        Run_Ticks(1);
        EXPECT_EQ(g_InApp_Billing_Result, r.flag) << r.profile;
        EXPECT_EQ(g_Purchase_Ledger.Take_Success(), r.credited) << r.profile;
        // The next row's Host call destroys this host, so the game lets go of it first.
        Set_Host_Activity(nullptr);
    }
}

TEST_F(Stand_In_Test, BackendCopyLateOrNever) {
    Host("backend-late");
    Sign_In_As_The_Title_Does();
    Run_Ticks(Stand_In_Host::BACKEND_SOON_TICKS);
    EXPECT_TRUE(IsFaceBook());
    EXPECT_FALSE(g_Info.Is_SAVE_SERVER_INFO());
    // The sign-in call was followed by SIGN_IN_TICKS and then BACKEND_SOON_TICKS. Taking both off
    // leaves the clock at exactly BACKEND_LATE_TICKS after that call.
    Run_Ticks(Stand_In_Host::BACKEND_LATE_TICKS - Stand_In_Host::BACKEND_SOON_TICKS - Stand_In_Host::SIGN_IN_TICKS);
    EXPECT_TRUE(g_Info.Is_SAVE_SERVER_INFO());

    // The first half left a server copy in g_Info, and the check that none ever arrives would fail
    // on it.
    g_Info = Info();
    Host("backend-never");
    Sign_In_As_The_Title_Does();
    // Ten times the late delay, to tell "never" from "late". Pending being zero then shows that no
    // answer is still queued.
    Run_Ticks(10 * Stand_In_Host::BACKEND_LATE_TICKS);
    EXPECT_TRUE(IsFaceBook());
    EXPECT_FALSE(g_Info.Is_SAVE_SERVER_INFO());
    EXPECT_EQ(host_->Pending(), 0u);
}

TEST_F(Stand_In_Test, TheBackendGivesBackWhatWasSaved) {
    Host("signed-in");
    Sign_In_As_The_Title_Does();
    // One entry for each of the 420 stages; checking index 419 later proves that the arrays came
    // back up to their last element.
    std::vector<int32_t> ranks(420, 2), scores(420, 77);
    gsSaveJNI(200, 0, 0, 0, 0, 0, 0, 0, 999, 3, "", "GIFTX", ranks.data(), scores.data());
    Run_Ticks(Stand_In_Host::BACKEND_SOON_TICKS);
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Stage, 200);
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Jewel, 999);
    EXPECT_STREQ(g_Info.Get_SAVE_SERVER_INFO().m_Text_2, "GIFTX");
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Score[419], 77);
}

TEST_F(Stand_In_Test, TheSameScriptGivesTheSameRunAndKeepsIdsOutOfTheLog) {
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        // The second run must start without the first run's friends, since their names are part of
        // the compared state.
        g_Resource.Clear_Social();
        Host("signed-in");
        Sign_In_As_The_Title_Does();
        Get_ClipBoard();
        Send_EventID("QUILLON100");
        gsMsgSendHeartJNI(Stand_In_Host::Friend_Id(2).c_str());
        Run_Ticks(Stand_In_Host::BACKEND_SOON_TICKS);
        EXPECT_EQ(g_CHK_Coupon, 2);
        EXPECT_STREQ(g_Text_Coupon, "QUILLON100");
        EXPECT_EQ(g_Coupon_Result, 1);
        std::vector<std::string> state = host_->Calls();
        for (int n = 0; n <= 8; ++n) state.push_back(g_Resource.Get_Facebook_Info(n)->m_Name);
        // The first run is only compared with itself; the real check is the second run against it,
        // covering both the order of host calls and the names in slots 0 to 8.
        if (run == 0) first = state;
        EXPECT_EQ(state, first);
    }
    // Looks through the log for the ids, the coupon code and a friend's name, which the calls
    // above passed around.
    for (const std::string& line : logs()) {
        EXPECT_EQ(line.find(Stand_In_Host::Player_Id()), std::string::npos) << line;
        EXPECT_EQ(line.find(Stand_In_Host::Friend_Id(2)), std::string::npos) << line;
        EXPECT_EQ(line.find("QUILLON100"), std::string::npos) << line;
        EXPECT_EQ(line.find("Friend 1"), std::string::npos) << line;
    }
}

TEST_F(Stand_In_Test, InstalledItTicksWithTheFramesAndAnswersOneFrameAfterTheTick) {
    ASSERT_TRUE(Install_Stand_In_Host("signed-in"));
    char lang[32];
    Env_Get_Language_My(lang, sizeof lang);
    EXPECT_STREQ(lang, "en");  // before the first frame
    EXPECT_EQ(Get_Game_Settings().Picture_Host, "http://127.0.0.1:1");
    initGame();
    step(static_cast<int>(Stand_In_Host::SIGN_IN_TICKS));
    EXPECT_EQ(g_Facebook_Connecting, -10);
    // The tick fell due in the last of the SIGN_IN_TICKS frames, and its answer is seen by the
    // game one frame later.
    step();
    EXPECT_EQ(g_Facebook_Connecting, 100);
    // With the extra step above, this makes BACKEND_READY_TICKS + 1 frames since initGame, so the
    // "ready" answer has also been delivered before the next sign-in.
    step(static_cast<int>(Stand_In_Host::BACKEND_READY_TICKS - Stand_In_Host::SIGN_IN_TICKS));
    gsFBLoginJNI();
    step(static_cast<int>(Stand_In_Host::SIGN_IN_TICKS));
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_ID, "NONE");
    step();
    EXPECT_EQ(std::string(g_Resource.Get_Facebook_Info(0)->m_ID), Stand_In_Host::Player_Id());
    Set_Host_Activity(nullptr);
}

// The game from its launch with the stand-in host installed, as the desktop host runs it.
class Stand_In_Run_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    }
    void TearDown() override {
        Set_Host_Activity(nullptr);
        Game_Harness::TearDown();
    }
    // Gives null while no scene runs, while the scene is empty, or when its first child is not the
    // title, so callers can poll it during start-up.
    Scene_Title* Title() const {
        eng::Scene* s = eng::rt().runningScene();
        return s && !s->children().empty() ? dynamic_cast<Scene_Title*>(s->children().front()) : nullptr;
    }
    static int Sign_Ins() {
        auto* host = dynamic_cast<Stand_In_Host*>(Get_Host_Activity());
        int n = 0;
        for (const std::string& line : host ? host->Calls() : std::vector<std::string>()) n += line == "initFacebook";
        return n;
    }
};

// The automatic sign-in comes before the backend is ready; the title checks again, signs in
// once more when it is, gets the player and goes on, and signs in no more.
TEST_F(Stand_In_Run_Test, TheTitleSignsInOnceMoreWhenTheBackendIsReadyAndThenStops) {
    ASSERT_TRUE(Install_Stand_In_Host("signed-in"));
    boot();
    ASSERT_TRUE(runUntil([&] { return Title() && Title()->Get_Title_Step() == 3; }, 10.0)) << dumpTree();
    EXPECT_TRUE(Title()->Get_Signed_In());
    EXPECT_TRUE(IsFaceBook());
    EXPECT_EQ(1, Sign_Ins());
    // Keeps the game running well past the sign-in, so that a repeated attempt would have time to
    // raise the count.
    stepSeconds(6.0);
    EXPECT_EQ(1, Sign_Ins()) << "no sign-in loop";
    EXPECT_EQ(-10, g_Facebook_Connecting);
}

}  // namespace

#include "Remote_Config.h"

namespace {

// The stand-in configuration server answers exactly the configuration request, from the file
// as it is at that moment, in the wire form the game decodes; every other request goes on.
TEST(Stand_In_Config_Server_Test, AnswersTheConfigurationRequestFromItsFileAndPassesTheRestOn) {
    test::Temp_Dir dir;
    const std::string json = "{\"time\": 100, \"eventStageStat\": 3, \"eventStageEndtime\": 7300}";
    ASSERT_TRUE(test::Write_File(dir.file("config.txt"), Encode_Config_Reply(json)));
    auto inner = std::make_unique<eng::FakeHttpTransport>();
    // Ownership moves into the server below; this plain pointer still reaches the inner transport
    // to count what was passed on, and is valid as long as the server lives.
    eng::FakeHttpTransport* next = inner.get();
    Stand_In_Config_Server server(dir.file("config.txt"), std::move(inner));

    std::vector<eng::HttpResponse> answers;
    eng::HttpRequest config;
    config.url = Remote_Config_URL();
    // The callback runs inside start, so the answer can be checked straight away without stepping
    // any frames.
    server.start(config, [&](eng::HttpResponse r) { answers.push_back(std::move(r)); });
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(200, answers[0].status);
    EXPECT_EQ(json, gorvanta_decode(std::string(answers[0].body.begin(), answers[0].body.end())));
    EXPECT_EQ(0u, next->requests().size());

    // Another path on the same host, and another host, are not the configuration request.
    for (const std::string& url : {Remote_Config_URL() + "x", std::string("http://127.0.0.1:1/gorvanta/?q=")}) {
        eng::HttpRequest other;
        other.url = url;
        server.start(other, [&](eng::HttpResponse r) { answers.push_back(std::move(r)); });
    }
    // Still only the first answer: both other requests sit in the inner transport, and the server
    // did not reply to them itself.
    EXPECT_EQ(1u, answers.size());
    EXPECT_EQ(2u, next->requests().size());

    // The file gone: no answer, as with no server.
    ASSERT_EQ(0, std::remove(dir.file("config.txt").c_str()));
    // The callback is still called, with exists set to false, so the caller learns of the failure
    // and is not left waiting.
    server.start(config, [&](eng::HttpResponse r) { answers.push_back(std::move(r)); });
    ASSERT_EQ(2u, answers.size());
    EXPECT_FALSE(answers[1].exists);
}

}  // namespace
