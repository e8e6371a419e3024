// The remote configuration: codec, request, reply.
#include <memory>
#include <string>

#include "Core_Test.h"
#include "Remote_Config.h"
#include "engine/http.h"

namespace test {
namespace {

using std::string;

// The vectors below were made with Python's base64 module and this key, not with our codec.
const char kTestKey[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";

// The length is passed explicitly, so embedded NULs and bytes above 0x7F are encoded too. An empty
// string passes length 0, which makes the codec read up to the first NUL; data() points right at
// one, so the result is empty.
string Encode(const string& s) {
    return gorvanta_encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}

// The package state, gift type, gift count and event state (2, 5, 3, 1) all differ, as do the five
// percents, so a value stored in the wrong field shows up in the checks.
const char kFullReply[] =
    "{\"time\":1709640000,\"couponNotice_kr\":\"쿠폰 안내\",\"couponNotice_en\":\"Coupon notice\","
    "\"jewel01BonusPercent\":10,\"jewel02BonusPercent\":20,\"jewel03BonusPercent\":30,"
    "\"jewel04BonusPercent\":40,\"jewel05BonusPercent\":50,\"packageSellStat\":2,"
    "\"packageSellEndtime\":1709643600,\"giftCode\":\"SPRING\",\"giftItemType\":5,\"giftItemCount\":3,"
    "\"giftEndtime\":1709650000,\"eventStageStat\":1,\"eventStageEndtime\":1709700000}";

class Remote_Config : public Core_Test {
protected:
    void SetUp() override {
        Core_Test::SetUp();
        Get_Game_Settings().Codec_Key = kTestKey;
        // The HTTP service takes ownership of the fake transport. http_ is a plain pointer into it
        // and is good only while that transport stays installed.
        auto t = std::make_unique<eng::FakeHttpTransport>();
        http_ = t.get();
        eng::rt().http().setTransport(std::move(t));
    }
    // Sends the request and answers it; the completion runs in the next frame.
    void Reply(long status, const string& body) {
        Remote_Config_Request();
        // A failed ASSERT_TRUE leaves this helper, not the calling test: the frame is then
        // skipped, but the expectations of the test still run.
        ASSERT_TRUE(http_->reply("/gorvanta/", status, body));
        step();
    }
    void Expect_Defaults() {
        // An accepted reply that lacks a notice leaves that notice empty, as
        // PartlyValidRepliesUseWhatIsThere shows for the Korean one. "NONE" therefore tells that
        // the reply was dropped as a whole.
        EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "NONE");
        EXPECT_EQ(g_Info.GS_Jewel_Percent(0), 0);
        EXPECT_EQ(g_Info.Get_Package(), 0);
        EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0);
        EXPECT_FALSE(Exists("Bonus.txt"));
    }
    int Error_Lines() const { return logCount("===>> Error") + logCount("JSON parsing error"); }

    eng::FakeHttpTransport* http_ = nullptr;
};

// ---- codec ----

TEST_F(Remote_Config, FixedVectors) {
    // Fixed strings catch a change made to the encoder and the decoder alike, which a round trip
    // alone would let pass.
    EXPECT_EQ(Encode("cfg=fb913c580_e6150bf71"), "U1dVDlJXDwYLWlRaUzsAUFZdWQgNW1w=");
    EXPECT_EQ(Encode("{\"time\":1700000000,\"giftCode\":\"SPRING\"}"), "SxNGWllQFA0JDlFSU1RVVldYRUgMBQsaLB8VF1FOVyUnKjA0BmA+");
    string bytes;
    // Seventy bytes run past the end of the 64-character key, and the first one is a NUL, so the
    // codec has to go by the length it is given.
    for (int i = 0; i < 70; ++i) bytes += static_cast<char>(i);
    const string encoded = "MDAwMDAwMDAwMGtpb2lraXd5e3l/eXt5d2lraW9pa2lXWVtZZWdlY21vbWNlZ2VjfX99Y2VnZWNtb21jZWcVEnBwcHBwcA==";
    EXPECT_EQ(Encode(bytes), encoded);
    EXPECT_EQ(gorvanta_decode(encoded), bytes);
    EXPECT_EQ(gorvanta_decode("U1dVDlJXDwYLWlRaUzsAUFZdWQgNW1w="), "cfg=fb913c580_e6150bf71");
}

TEST_F(Remote_Config, RoundTripAcrossTheKeyWrap) {
    // Lengths 0 to 200 cover the three padding cases and pass the end of the 64-character key at
    // 64, 128 and 192.
    for (size_t n = 0; n <= 200; ++n) {
        string s;
        // The step 37 is odd, so no byte value repeats within 256 positions, and adding n gives
        // each length other contents.
        for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 37 + n) & 0xFF);
        const string e = Encode(s);
        // Each started group of three bytes takes four characters: 7 bytes give (7 + 2) / 3 * 4 =
        // 12.
        EXPECT_EQ(e.size(), (n + 2) / 3 * 4) << n;
        EXPECT_EQ(gorvanta_decode(e), s) << n;
    }
    // The shipped key too.
    Reset_Game_Settings();
    // The space after \xff also ends the hex escape; a hex digit in its place would be read as
    // part of it.
    const string s = "every byte \x01\x7f\x80\xff of it";
    EXPECT_EQ(gorvanta_decode(Encode(s)), s);
}

TEST_F(Remote_Config, PaddingAndLengths) {
    EXPECT_EQ(Encode("a").substr(2), "==");
    EXPECT_EQ(Encode("ab").substr(3), "=");
    EXPECT_EQ(Encode("abc").find('='), string::npos);
    const string request = Encode("cfg=" + Get_Game_Settings().Access_Key);
    // 32 characters are eight groups; with a single '=' at the end they hold 7 * 3 + 2 = 23 bytes.
    EXPECT_EQ(request.size(), 32u);
    EXPECT_EQ(request.back(), '=');
    EXPECT_NE(request[30], '=');
    // A length of 0 means up to the first NUL.
    const unsigned char text[] = "cfg=fb913c580_e6150bf71";
    EXPECT_EQ(gorvanta_encode(text, 0), "U1dVDlJXDwYLWlRaUzsAUFZdWQgNW1w=");
    // A null pointer gives an empty text whatever length comes with it.
    EXPECT_EQ(gorvanta_encode(nullptr, 5), "");
}

TEST_F(Remote_Config, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
    const string whole = Encode("abcdefghij");
    // The NUL needs string(1, '\0'), since a literal would end before it. "\x80" covers a byte
    // that is negative where char is signed.
    const string cases[] = {"=", " ", "\n", "\r", "!", "\x80", string(1, '\0')};
    for (const string& stop : cases) {
        // Eight characters are two whole groups, that is the six bytes "abcdef". What follows the
        // stop character is valid text again and must still be ignored.
        const string text = whole.substr(0, 8) + stop + whole.substr(8);
        EXPECT_EQ(gorvanta_decode(text), "abcdef") << static_cast<int>(static_cast<unsigned char>(stop[0]));
    }
    EXPECT_EQ(gorvanta_decode(whole.substr(0, 9)), "abcdef") << "one left-over character makes nothing";
    // Two left-over characters carry 12 bits, enough for one byte ("g"); three carry 18 bits and
    // give two ("gh"). A single one has 6 bits and gives none.
    EXPECT_EQ(gorvanta_decode(whole.substr(0, 10)), "abcdefg");
    EXPECT_EQ(gorvanta_decode(whole.substr(0, 11)), "abcdefgh");
    EXPECT_EQ(gorvanta_decode(""), "");
    EXPECT_EQ(gorvanta_decode("===="), "");
    // Goes through every byte value. '=' is not part of the alphabet, which is why padding ends
    // the decoding.
    for (int c = 0; c < 256; ++c) {
        const bool expected = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        EXPECT_EQ(is_base64(static_cast<unsigned char>(c)), expected) << c;
    }
}

// ---- request ----

TEST_F(Remote_Config, RequestUrl) {
    Remote_Config_Request();
    auto requests = http_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, eng::HttpRequest::Method::Get);
    EXPECT_EQ(requests[0].url, "http://cfg.quillon-games.com/gorvanta/?q=U1dVDlJXDwYLWlRaUzsAUFZdWQgNW1w=");
    Get_Game_Settings().Config_Host = "127.0.0.1";
    Get_Game_Settings().Config_Port = 8080;
    // The default address is written without a port, while 8080 appears in the URL. The query is
    // the same for both, as it does not depend on the address.
    EXPECT_EQ(Remote_Config_URL(), "http://127.0.0.1:8080/gorvanta/?q=U1dVDlJXDwYLWlRaUzsAUFZdWQgNW1w=");
    // The access key may leave the game in encoded form but must not show up in the log as plain
    // text.
    for (const string& line : logs()) EXPECT_EQ(line.find(Get_Game_Settings().Access_Key), string::npos) << line;
}

// ---- reply ----

TEST_F(Remote_Config, AFullReplyReachesInfo) {
    clock().setSeconds(1709640000);
    Reply(200, Encode(kFullReply));
    EXPECT_FLOAT_EQ(g_Info.Get_Server_Time(), 1709640000.0f);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_kr(), "쿠폰 안내");
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "Coupon notice");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.GS_Jewel_Percent(i), 10 * (i + 1));
    EXPECT_EQ(g_Info.Get_Package(), 2);
    EXPECT_EQ(g_Info.Get_Gift(), 5);
    EXPECT_EQ(g_Info.Get_Gift_Count(), 3);
    EXPECT_EQ(g_Info.Get_Cafe(), 1);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 1);
    g_Info.Save_Gift();
    EXPECT_STREQ(g_Info.Get_Gift_Code(), "SPRING");
    // The clock stood at the reply's own time when it arrived and is now 600 s later. The timers
    // count that in: 3600 - 600 = 3000 and 60000 - 600 = 59400.
    clock().setSeconds(1709640600);
    g_Info.Make_Timer();
    EXPECT_DOUBLE_EQ(g_Info.Get_Package_Time(), 3000);
    EXPECT_DOUBLE_EQ(g_Info.Get_Cafe_Time(), 59400);
    EXPECT_EQ(Error_Lines(), 0);
}

TEST_F(Remote_Config, PartlyValidRepliesUseWhatIsThere) {
    // No "giftCode", "time" as a text, a percent as a fraction, a count beyond 32 bits.
    Reply(200, Encode("{\"time\":\"1709640000\",\"couponNotice_en\":\"hi\",\"jewel01BonusPercent\":12.5,"
                      "\"jewel02BonusPercent\":20,\"giftItemCount\":4294967296,\"giftItemType\":[1],"
                      "\"eventStageStat\":2}"));
    // Fields are judged one by one: those of a wrong type stay at 0, while good ones next to them,
    // such as the 20 percent and the event state 2, are taken.
    EXPECT_FLOAT_EQ(g_Info.Get_Server_Time(), 0.0f);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "hi");
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_kr(), "");
    EXPECT_EQ(g_Info.GS_Jewel_Percent(0), 0);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(1), 20);
    EXPECT_EQ(g_Info.Get_Gift_Count(), 0);
    EXPECT_EQ(g_Info.Get_Gift(), 0);
    EXPECT_EQ(g_Info.Get_Cafe(), 2);
    g_Info.Save_Gift();
    EXPECT_STREQ(g_Info.Get_Gift_Code(), "");
    EXPECT_EQ(Error_Lines(), 0);
}

TEST_F(Remote_Config, OutOfRangeValuesKeepTheirDefaultsWithOneLine) {
    Reply(200, Encode("{\"time\":-5,\"packageSellStat\":7,\"giftItemType\":99,\"eventStageStat\":-1,"
                      "\"jewel03BonusPercent\":1000,\"giftItemCount\":-4,\"couponNotice_en\":\"ok\"}"));
    // Six values are out of range, yet they share one line. The reply as a whole still counts, as
    // the notice "ok" shows.
    EXPECT_EQ(logCount("out of range"), 1);
    EXPECT_EQ(g_Info.Get_Package(), 0);
    EXPECT_EQ(g_Info.Get_Gift(), 0);
    EXPECT_EQ(g_Info.Get_Cafe(), 0);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(2), 0);
    EXPECT_EQ(g_Info.Get_Gift_Count(), 0);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "ok");
}

TEST_F(Remote_Config, BadRepliesChangeNothingAndLogOneLine) {
    const string full = Encode(kFullReply);
    // A parser that recursed once per bracket could run out of stack here; the reply has to end as
    // an ordinary error line.
    string nested(100000, '[');
    // "404" and "huge" carry good JSON, so the status and the size alone must refuse them. "not
    // base64" starts with a character outside the alphabet, so decoding yields nothing to parse.
    const struct {
        const char* what;
        long status;
        string body;
    } cases[] = {
        {"404", 404, full},
        {"500", 500, ""},
        {"empty body", 200, ""},
        {"truncated", 200, full.substr(0, full.size() / 2)},
        {"not base64", 200, "{\"time\":1}"},
        {"garbage", 200, string("\x01\x02\x03 garbage \xff", 14)},
        {"not an object", 200, Encode("[1,2,3]")},
        {"a number", 200, Encode("42")},
        {"trailing data", 200, Encode(string(kFullReply) + "}")},
        {"deep nesting", 200, Encode(nested)},
        {"huge", 200, Encode(string(kFullReply) + string(70000, ' '))},
    };
    for (const auto& c : cases) {
        // Fresh values and an empty log for each case tie the single error line and the defaults
        // to this reply alone.
        g_Info = Info();
        clearLogs();
        Reply(c.status, c.body);
        EXPECT_EQ(Error_Lines(), 1) << c.what;
        EXPECT_EQ(logCount("서버 시간"), 0) << c.what;
        Expect_Defaults();
    }
    g_Info = Info();
    clearLogs();
    Remote_Config_Request();
    // The request fails without any response, which is logged with status 0.
    ASSERT_TRUE(http_->fail("/gorvanta/"));
    step();
    EXPECT_EQ(logCount("===>> Error:0"), 1) << "no response";
    Expect_Defaults();
}

TEST_F(Remote_Config, AReplyWithANulStopsThere) {
    // The NUL is added as a string of its own because a literal would end at it. Without the NUL,
    // text after the closing brace makes the whole reply fail, as "trailing data" shows.
    const string text = string(kFullReply) + string(1, '\0') + "garbage after the text";
    Reply(200, Encode(text));
    EXPECT_EQ(Error_Lines(), 0);
    EXPECT_EQ(g_Info.Get_Package(), 2);
}

TEST_F(Remote_Config, TheCompletionRunsOnTheMainThreadInALaterFrame) {
    Remote_Config_Request();
    // reply() only hands the answer over; g_Info changes when step() runs the next frame.
    ASSERT_TRUE(http_->reply("/gorvanta/", 200, Encode(kFullReply)));
    EXPECT_EQ(g_Info.Get_Package(), 0) << "not before the frame";
    // No scene runs at all: the handler needs none.
    EXPECT_EQ(eng::rt().runningScene(), nullptr);
    step();
    EXPECT_EQ(g_Info.Get_Package(), 2);
}

TEST_F(Remote_Config, EveryReplyReplacesAllValues) {
    Reply(200, Encode(kFullReply));
    Reply(200, Encode("{\"couponNotice_en\":\"second\"}"));
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "second");
    // The second reply names only a notice, so the package state falls from 2 back to 0 and the
    // fifth percent from 50 to 0 instead of keeping the values of the first reply.
    EXPECT_EQ(g_Info.Get_Package(), 0);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(4), 0);
}

}  // namespace
}  // namespace test
