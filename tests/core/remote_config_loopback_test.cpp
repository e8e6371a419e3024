// The remote configuration round trip through the real HTTP client and a loopback server.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Core_Test.h"
#include "Remote_Config.h"
#include "engine/http_curl.h"
#include "support/Loopback_Server.h"

namespace test {
namespace {

using std::string;

// Sends the configuration request through the curl transport to a server inside the test process
// and checks what reaches g_Info. Round_Trip starts the server, points the game settings at it,
// sends the request and runs frames until a log line tells that the reply was handled; the tests
// then read g_Info and the log. Requests and replies are encoded with the key that SetUp installs,
// so the settings must be in place before the request is made. Bad replies have to end in the
// default values and exactly one error line.
const char kTestKey[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";

string Encode(const string& s) {
    return gorvanta_encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}

// The three end times lie 3600, 10000 and 60000 seconds after "time"; the timer checks in the
// good-reply test rest on these differences.
const char kGoodReply[] =
    "{\"time\":1709640000,\"couponNotice_kr\":\"쿠폰 안내\",\"couponNotice_en\":\"Coupon notice\","
    "\"jewel01BonusPercent\":10,\"jewel02BonusPercent\":20,\"jewel03BonusPercent\":30,"
    "\"jewel04BonusPercent\":40,\"jewel05BonusPercent\":50,\"packageSellStat\":1,"
    "\"packageSellEndtime\":1709643600,\"giftCode\":\"SPRING\",\"giftItemType\":5,\"giftItemCount\":3,"
    "\"giftEndtime\":1709650000,\"eventStageStat\":2,\"eventStageEndtime\":1709700000}";

class Remote_Config_Loopback : public Core_Test {
protected:
    void SetUp() override {
        Core_Test::SetUp();
        Get_Game_Settings().Codec_Key = kTestKey;
        Get_Game_Settings().Config_Host = "127.0.0.1";
        clock().setSeconds(1709640000);
    }
    // One request to a server answering `reply`; frames run (with real time passing for the
    // network) until the reply has been dealt with, and a few more after it.
    void Round_Trip(const Loopback_Server::Reply& reply) {
        // The handler holds `reply` by reference. That works because the server is a local of this
        // call and cannot outlive the argument.
        Loopback_Server server([&](const Loopback_Server::Request& q) {
            // The server knows the request: "cfg=" + access key, encoded, unescaped.
            if (q.target != "/gorvanta/?q=" + Encode("cfg=" + Get_Game_Settings().Access_Key)) {
                Loopback_Server::Reply nope;
                nope.status = 404;
                return nope;
            }
            return reply;
        });
        // The port is known once the server exists, and the request URL is built from the
        // settings, so this has to come before Remote_Config_Request.
        Get_Game_Settings().Config_Port = server.Port();
        eng::CurlHttpTransport::Options o;
        // Bounds the wait for a server that never answers: the client gives up after half a
        // second, long before the frame loop below, which sleeps at least 2000 * 5 ms = 10 s in
        // all.
        o.maxTimeoutSeconds = 0.5f;
        eng::rt().http().setTransport(std::make_unique<eng::CurlHttpTransport>(o));
        clearLogs();
        Remote_Config_Request();
        for (int i = 0; i < 2000 && Answer_Lines() == 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A late second error line or a repeated request would turn up in these ten frames and
        // break the counts checked afterwards.
        step(10);  // the game goes on
        EXPECT_EQ(server.Requests().size(), 1u);
        eng::rt().http().setTransport(nullptr);
    }
    int Error_Lines() const {
        // Adds up the different wordings, so a reply that logs under two of them gives 2 and fails
        // the check for a single line.
        return logCount("===>> Error") + logCount("JSON parsing error") + logCount("out of range") + logCount("wrong type");
    }
    // The Korean text means "server time" and is logged when a reply is taken. The sum stays 0
    // until the reply has been accepted or refused, which is what ends the loop in Round_Trip.
    int Answer_Lines() const { return Error_Lines() + logCount("서버 시간"); }
    void Expect_Defaults(const char* what) {
        EXPECT_EQ(g_Info.Get_Server_Time(), 0.0f) << what;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.GS_Jewel_Percent(i), 0) << what;
        EXPECT_EQ(g_Info.Get_Package(), 0) << what;
        EXPECT_EQ(g_Info.Get_Gift(), 0) << what;
        EXPECT_EQ(g_Info.Get_Gift_Count(), 0) << what;
        EXPECT_EQ(g_Info.Get_Cafe(), 0) << what;
        EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0) << what;
        EXPECT_FALSE(Exists("Bonus.txt")) << what;
        EXPECT_EQ(Error_Lines(), 1) << what;
    }
};

Loopback_Server::Reply Reply(int status, const string& body) {
    Loopback_Server::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

TEST_F(Remote_Config_Loopback, AGoodReplySetsTheSixteenValues) {
    Round_Trip(Reply(200, Encode(kGoodReply)));
    // A float near 1.7 billion moves in steps of 128, so this comparison is coarse. The timers
    // below are compared as doubles and must be exact to the second.
    EXPECT_FLOAT_EQ(g_Info.Get_Server_Time(), 1709640000.0f);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_kr(), "쿠폰 안내");
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "Coupon notice");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.GS_Jewel_Percent(i), 10 * (i + 1));
    EXPECT_EQ(g_Info.Get_Package(), 1);
    EXPECT_EQ(g_Info.Get_Gift(), 5);
    EXPECT_EQ(g_Info.Get_Gift_Count(), 3);
    EXPECT_EQ(g_Info.Get_Cafe(), 2);
    g_Info.Make_Timer();
    EXPECT_DOUBLE_EQ(g_Info.Get_Package_Time(), 3600);
    EXPECT_DOUBLE_EQ(g_Info.Get_Gift_Time(), 10000);
    EXPECT_DOUBLE_EQ(g_Info.Get_Cafe_Time(), 60000);
    g_Info.Save_Gift();
    EXPECT_STREQ(g_Info.Get_Gift_Code(), "SPRING");
    EXPECT_EQ(Error_Lines(), 0);
}

TEST_F(Remote_Config_Loopback, BadRepliesLeaveTheDefaultsWithOneLine) {
    const string good = Encode(kGoodReply);
    // "500" carries a good body, so the status alone must refuse it. The last two JSON cases each
    // hold six bad fields and still have to give one line, not six.
    const struct {
        const char* what;
        Loopback_Server::Reply reply;
    } cases[] = {
        {"malformed", Reply(200, "%%% not the codec %%%")},
        {"malformed json", Reply(200, Encode("{\"time\": 1709640000, \"giftCode\": }"))},
        {"truncated", Reply(200, good.substr(0, good.size() / 2))},
        {"huge", Reply(200, string(REMOTE_CONFIG_MAX_BODY + 1, 'A'))},
        {"huger than the client takes", Reply(200, string(5 * 1024 * 1024, 'A'))},
        {"wrong-typed", Reply(200, Encode("{\"time\":\"1709640000\",\"jewel01BonusPercent\":\"10\",\"packageSellStat\":"
                                          "[1],\"giftItemType\":{},\"giftItemCount\":true,\"eventStageStat\":2.5}"))},
        {"out of range", Reply(200, Encode("{\"time\":-5,\"jewel02BonusPercent\":100000,\"packageSellStat\":9,"
                                           "\"giftItemType\":99,\"giftItemCount\":-4,\"eventStageStat\":7}"))},
        {"500", Reply(500, good)},
    };
    for (const auto& c : cases) {
        // Values left by the previous case would hide or fake a change, so each case starts from a
        // fresh Info.
        g_Info = Info();
        Round_Trip(c.reply);
        Expect_Defaults(c.what);
    }
}

TEST_F(Remote_Config_Loopback, AServerThatNeverAnswersLeavesTheDefaults) {
    Loopback_Server::Reply silent;
    silent.never = true;
    Round_Trip(silent);
    Expect_Defaults("never answers");
    // Status 0 stands for no response at all; here the client's timeout brings it about.
    EXPECT_EQ(logCount("===>> Error:0"), 1);
}

}  // namespace
}  // namespace test
