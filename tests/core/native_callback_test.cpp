// The host's answers through the plain entry points: copied at once, applied on the main thread
// at the next frame, in arrival order; and the purchase bookkeeping behind InAppBillingResult.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CResource.h"
#include "Core_Test.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Native_Callback.h"
#include "Purchase_Ledger.h"

namespace test {
namespace {

namespace nc = Native_Callback;

class Native_Callback_Test : public Core_Test {
protected:
    void SetUp() override {
        Core_Test::SetUp();
        g_InApp_Billing_Result = -1;
        g_GooglePlay_Connecting = g_GooglePlay_DisConnecting = -10;
        g_Facebook_Connecting = g_Facebook_DisConnecting = -10;
        g_GameSparks_Finish = 0;
        g_Coupon_Result = -10;
        g_CHK_Coupon = 0;
        std::memset(g_Text_Coupon, 0, sizeof g_Text_Coupon);
        Env_Set_Contry_KR(1);
        Env_Set_Storage_Path("");
    }
};

// Each row: the callback, then the flag it writes and the value expected after the next frame.
TEST_F(Native_Callback_Test, EachFlagChangesAtTheNextFrameAndNotBefore) {
    g_Purchase_Ledger.Request(2);
    const struct {
        const char* what;
        void (*call)();
        int* flag;
        int after;
    } rows[] = {
        {"SetPlayer 0", [] { nc::SetPlayer(0, "Me", "1", 3, nullptr, 0); }, &g_GameSparks_Finish, 1},
        {"GooglePlayConnectFinish", [] { nc::GooglePlayConnectFinish(1); }, &g_GooglePlay_Connecting, 1},
        {"GooglePlayDisconnectFinish", [] { nc::GooglePlayDisconnectFinish(0); }, &g_GooglePlay_DisConnecting, 0},
        {"InAppBillingResult", [] { nc::InAppBillingResult(2); }, &g_InApp_Billing_Result, 2},
        {"cppfacebooksignresult", [] { nc::cppfacebooksignresult(7); }, &g_Facebook_Connecting, 7},
        {"cppfacebookOutresult", [] { nc::cppfacebookOutresult(-1); }, &g_Facebook_DisConnecting, -1},
        {"RecvEvent", [] { nc::RecvEvent(1); }, &g_Coupon_Result, 1},
        {"cppPast", [] { nc::cppPast("CODE"); }, &g_CHK_Coupon, 2},
    };
    for (const auto& r : rows) {
        const int prev = *r.flag;
        r.call();
        EXPECT_EQ(*r.flag, prev) << r.what;
        step();
        EXPECT_EQ(*r.flag, r.after) << r.what;
    }
}

TEST_F(Native_Callback_Test, EnvironmentValuesAreStoredAtOnce) {
    nc::LanguageMy("zh-rTW");
    nc::StorageDirectory("/sdcard/Android");
    nc::ContryKr(0);
    char buf[256];
    Env_Get_Language_My(buf, sizeof buf);
    EXPECT_STREQ(buf, "zh-rTW");
    Env_Get_Storage_Path(buf, sizeof buf);
    EXPECT_STREQ(buf, "/sdcard/Android");
    EXPECT_EQ(Env_Get_Contry_KR(), 0);

    // Bounds: 31 and 255 bytes, never inside a character; null is empty.
    nc::LanguageMy(std::string(40, 'a').c_str());
    Env_Get_Language_My(buf, sizeof buf);
    EXPECT_EQ(std::strlen(buf), 31u);
    std::string path(254, 'p');
    path += "\xE2\x82\xAC";  // the euro sign would end past byte 255
    nc::StorageDirectory(path.c_str());
    Env_Get_Storage_Path(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), std::string(254, 'p'));
    nc::LanguageMy(nullptr);
    Env_Get_Language_My(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
}

TEST_F(Native_Callback_Test, SetPlayerStoresByIndexAndOnlyEntryZeroSignsIn) {
    const int32_t scores[3] = {10, 20, 30};
    nc::SetPlayer(5, "Five", "105", 40, scores, 3);
    step();
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(5)->m_Name, "Five");
    EXPECT_EQ(g_Resource.Get_Facebook_Info(5)->m_Score[2], 30);
    EXPECT_EQ(g_Resource.Get_Facebook_Info(5)->m_Score[3], 0);
    EXPECT_EQ(g_Facebook_Connecting, -10);
    EXPECT_EQ(g_GameSparks_Finish, 0);

    nc::SetPlayer(64, "X", "164", 1, scores, 3);
    nc::SetPlayer(-1, "X", "199", 1, scores, 3);
    step();
    EXPECT_EQ(g_Resource.Get_Facebook_Info("164"), nullptr);
    EXPECT_EQ(g_Resource.Get_Facebook_Info("199"), nullptr);
    EXPECT_EQ(g_Facebook_Connecting, -10);

    nc::SetPlayer(0, "Me", "100", 12, nullptr, 0);
    step();
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_ID, "100");
    EXPECT_EQ(g_Facebook_Connecting, -1);
    EXPECT_EQ(g_GameSparks_Finish, 1);

    // Long and split texts are cut at 63 bytes on a character boundary; nulls are empty.
    std::string name(62, 'n');
    name += "\xED\x95\x9C";  // a Korean syllable straddling the bound
    std::vector<int32_t> many(1000, 7);
    nc::SetPlayer(6, name.c_str(), nullptr, 2, many.data(), many.size());
    step();
    EXPECT_EQ(std::string(g_Resource.Get_Facebook_Info(6)->m_Name), std::string(62, 'n'));
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(6)->m_ID, "");
    EXPECT_EQ(g_Resource.Get_Facebook_Info(6)->m_Score[419], 7);
}

TEST_F(Native_Callback_Test, SignInResultOf100LeavesTheBackendPending) {
    nc::cppfacebooksignresult(100);
    step();
    EXPECT_EQ(g_Facebook_Connecting, 100);
    EXPECT_EQ(g_GameSparks_Finish, 0);
    nc::cppfacebooksignresult(0);
    step();
    EXPECT_EQ(g_Facebook_Connecting, 0);
    EXPECT_EQ(g_GameSparks_Finish, 1);
}

TEST_F(Native_Callback_Test, LoadJNIGivesTheBackendCopyWithShortArraysFilledWithZeros) {
    std::vector<int32_t> ranks(10, 3), scores(10, 900);
    nc::LoadJNI(50, 1, 2, 3, 4, 5, 6, 7, 1234, 9, "COUPON-TEXT-LONGER-THAN-15", "GIFT", ranks.data(), ranks.size(), scores.data(),
                scores.size());
    EXPECT_FALSE(g_Info.Is_SAVE_SERVER_INFO());
    step();
    ASSERT_TRUE(g_Info.Is_SAVE_SERVER_INFO());
    const Save_Server_Info& s = g_Info.Get_SAVE_SERVER_INFO();
    EXPECT_EQ(s.m_Stage, 50);
    EXPECT_EQ(s.m_Item_Color, 1);
    EXPECT_EQ(s.m_Item_Tong, 7);
    EXPECT_EQ(s.m_Jewel, 1234);
    EXPECT_EQ(s.m_Heart, 9);
    EXPECT_STREQ(s.m_Text_1, "COUPON-TEXT-LON");
    EXPECT_STREQ(s.m_Text_2, "GIFT");
    EXPECT_EQ(s.m_Rank[9], 3);
    EXPECT_EQ(s.m_Score[9], 900);
    for (int i = 10; i < 420; ++i) {
        ASSERT_EQ(s.m_Rank[i], 0) << i;
        ASSERT_EQ(s.m_Score[i], 0) << i;
    }
    EXPECT_TRUE(logged("===>> LoadJNI : stage 50"));

    nc::LoadJNI(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 500);
    step();
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Stage, 1);
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Rank[0], 0);
}

TEST_F(Native_Callback_Test, PricesArriveTogetherBounded) {
    nc::cppPriceSet("$0.99", "$1.99", "$2.99", "$3.99", "$4.99", "1,234,567,890.00 KRW", nullptr);
    step();
    EXPECT_STREQ(g_Info.Get_Price_Item(0), "$0.99");
    EXPECT_STREQ(g_Info.Get_Price_Item(4), "$4.99");
    EXPECT_EQ(std::strlen(g_Info.Get_Price_Specail()), 15u);
}

TEST_F(Native_Callback_Test, PostsAndTheirEnd) {
    nc::SetPost(0, "11", 1);
    nc::SetPost(1, "12", 2);
    nc::SetPost(-1, nullptr, 0);
    EXPECT_FALSE(g_Resource.IsFinish_Post());
    step();
    EXPECT_TRUE(g_Resource.IsFinish_Post());
    EXPECT_EQ(g_Resource.Get_Post_Count(), 2);
    EXPECT_STREQ(g_Resource.Get_Post_Info(1)->m_ID, "12");
}

TEST_F(Native_Callback_Test, ClipboardOf64BytesArrivesEmptyAndIsNeverLogged) {
    const std::string ok(63, 'k'), tooLong(64, 'L');
    nc::cppPast(ok.c_str());
    step();
    EXPECT_EQ(std::string(g_Text_Coupon), ok);
    EXPECT_EQ(g_CHK_Coupon, 2);

    g_CHK_Coupon = 1;
    nc::cppPast(tooLong.c_str());
    step();
    EXPECT_STREQ(g_Text_Coupon, "");
    EXPECT_EQ(g_CHK_Coupon, 2);

    nc::cppPast(nullptr);
    step();
    EXPECT_STREQ(g_Text_Coupon, "");
    for (const std::string& line : logs()) {
        EXPECT_EQ(line.find("kkkk"), std::string::npos) << line;
        EXPECT_EQ(line.find("LLLL"), std::string::npos) << line;
    }
}

TEST_F(Native_Callback_Test, AnswersFromManyThreadsAreAppliedInArrivalOrder) {
    // Each thread counts its own coupon results up; per thread, the order must hold.
    const int kThreads = 6, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                nc::RecvEvent(t * 1000 + i);
                nc::SetPost(t, "x", 1 + i % 3);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    step();
    std::vector<int> last(kThreads, -1);
    int seen = 0;
    for (const std::string& line : logs()) {
        int v = 0;
        if (std::sscanf(line.c_str(), "===>> RecvEvent : %d", &v) != 1) continue;
        const int t = v / 1000, i = v % 1000;
        EXPECT_EQ(i, last[t] + 1);
        last[t] = i;
        ++seen;
    }
    EXPECT_EQ(seen, kThreads * kEach);
    EXPECT_EQ(g_Resource.Get_Post_Count(), kThreads);
}

TEST_F(Native_Callback_Test, EmptyCallbacksChangeNothing) {
    nc::TestSignIn();
    nc::UIWaitingRoom();
    nc::MultiStart();
    nc::Recv();
    nc::recvGameOut();
    nc::OtherName();
    nc::ContryMy();
    nc::InterstitialAdClose();
    nc::cppOKtoGiveV4VCReward();
    step();
    EXPECT_EQ(g_Coupon_Result, -10);
    EXPECT_EQ(g_InApp_Billing_Result, -1);
    EXPECT_EQ(Env_Get_Contry_KR(), 1);
}

// ---- purchases ----

TEST_F(Native_Callback_Test, PurchaseSuccessIsCreditedOnceForTheProductAsked) {
    g_InApp_Billing_Result = 0;
    InApp_Buy(3);
    ASSERT_EQ(host_.Count("purchaseIAB"), 1);
    EXPECT_EQ(g_Purchase_Ledger.Outstanding(), 3);
    nc::InAppBillingResult(1);
    step();
    EXPECT_EQ(g_InApp_Billing_Result, 1);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), 3);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), Purchase_Ledger::NONE);
}

TEST_F(Native_Callback_Test, PurchaseResultTwiceLateOrUnaskedIsCreditedAsAsked) {
    const int NONE = Purchase_Ledger::NONE;
    // Twice: the second answer has nothing outstanding and is dropped, flag untouched.
    InApp_Buy(1);
    nc::InAppBillingResult(1);
    step();
    g_InApp_Billing_Result = -1;  // the popup took its answer
    nc::InAppBillingResult(1);
    step();
    EXPECT_EQ(g_InApp_Billing_Result, -1);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), 1);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), NONE);
    EXPECT_EQ(logCount("with no purchase outstanding, dropped"), 1);

    // Late: the popup closed and the world map cleared the flag; the success is still owed.
    InApp_Buy(5);
    g_InApp_Billing_Result = -1;
    nc::InAppBillingResult(1);
    step();
    g_InApp_Billing_Result = -1;
    InApp_Buy(0);  // a later purchase does not take the earlier one's success
    nc::InAppBillingResult(2);
    step();
    EXPECT_EQ(g_InApp_Billing_Result, 2);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), 5);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), NONE);

    // Nothing asked at all.
    g_InApp_Billing_Result = -1;
    nc::InAppBillingResult(1);
    step();
    EXPECT_EQ(g_InApp_Billing_Result, -1);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), NONE);

    // Odd results are failures, never "pending" or "idle".
    for (int odd : {0, -1, 3}) {
        InApp_Buy(4);
        nc::InAppBillingResult(odd);
        step();
        EXPECT_EQ(g_InApp_Billing_Result, 2) << odd;
        EXPECT_EQ(g_Purchase_Ledger.Take_Success(), NONE) << odd;
    }
}

TEST_F(Native_Callback_Test, PurchaseNeverAskedWhenTheHostCannotAnswer) {
    host_.Remove_Method("purchaseIAB");
    InApp_Buy(2);
    EXPECT_EQ(g_Purchase_Ledger.Outstanding(), Purchase_Ledger::NONE);
    InAppBuyItem(9);
    EXPECT_EQ(host_.Count("purchaseIAB"), 0);
}

// Each answer belongs to the oldest request still open: a request the host is slow to answer
// is not taken over by a later one.
TEST_F(Native_Callback_Test, LedgerAnswersRequestsOldestFirst) {
    Purchase_Ledger l;
    EXPECT_FALSE(l.Request(7));
    EXPECT_FALSE(l.Request(-1));
    EXPECT_TRUE(l.Request(6));
    EXPECT_TRUE(l.On_Result(1));
    EXPECT_TRUE(l.Request(2));
    EXPECT_TRUE(l.Request(4));  // 2 is still unanswered
    EXPECT_EQ(l.Outstanding(), 2);
    EXPECT_TRUE(l.On_Result(1));
    EXPECT_TRUE(l.On_Result(2));
    EXPECT_FALSE(l.On_Result(1));
    EXPECT_TRUE(l.Has_Success());
    EXPECT_EQ(l.Take_Success(), 6);
    EXPECT_EQ(l.Take_Success(), 2);
    EXPECT_EQ(l.Take_Success(), Purchase_Ledger::NONE);
}

}  // namespace
}  // namespace test
