/*
 * Fetches a JSON configuration over HTTP and passes its values to g_Info. Remote_Config_Request
 * sends a query encoded by XOR with a cycling key and then Base64; the reply runs through
 * Remote_Config_On_Response, gorvanta_decode and Remote_Config_Read_JSON, which ends in a single
 * g_Info.GameSparks call. A reply that fails the status, size or JSON checks changes nothing in
 * g_Info. Each encode or decode starts the key at its first character, so a text has to be
 * processed whole and from its beginning.
 */
#include "Remote_Config.h"

#include <cstring>

#include "Game_Settings.h"
#include "Info.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
const std::string& Alphabet() {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return chars;
}

// The key cycles over its characters; an empty key leaves the bytes as they are.
class Key_Cycle {
public:
    Key_Cycle() : key_(Get_Game_Settings().Codec_Key) {}
    unsigned char Next() {
        if (key_.empty()) return 0;
        unsigned char k = static_cast<unsigned char>(key_[pos_]);
        // A 3-character key is used at positions 0, 1, 2, 0 and so on. Encoder and decoder must
        // call Next exactly once per plain byte, in order, or everything after the slip comes out
        // wrong.
        if (++pos_ >= key_.size()) pos_ = 0;
        return k;
    }

private:
    std::string key_;
    size_t pos_ = 0;
};

// A member of another type counts as missing; `wrong` counts them for one log line.
int32_t Int_Member(const rapidjson::Value& root, const char* name, int& wrong) {
    auto it = root.FindMember(name);
    if (it == root.MemberEnd()) return 0;
    // IsInt also refuses 5.0 and numbers beyond 32 bits. A missing member returns 0 as well, but
    // is not counted as wrong.
    if (!it->value.IsInt()) {
        ++wrong;
        return 0;
    }
    return it->value.GetInt();
}

std::string Text_Member(const rapidjson::Value& root, const char* name, int& wrong) {
    auto it = root.FindMember(name);
    if (it == root.MemberEnd()) return std::string();
    if (!it->value.IsString()) {
        ++wrong;
        return std::string();
    }
    return std::string(it->value.GetString(), it->value.GetStringLength());
}
}  // namespace

bool is_base64(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string gorvanta_encode(const unsigned char* bytes, unsigned int length) {
    std::string out;
    if (!bytes) return out;
    // Length 0 means "measure it", so the bytes must then end in a NUL. Binary data containing
    // zeros needs its real length.
    if (length == 0) length = static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(bytes)));
    const std::string& chars = Alphabet();
    Key_Cycle key;
    unsigned char group[3];
    int count = 0;
    out.reserve((length + 2) / 3 * 4);
    for (unsigned int i = 0; i < length; ++i) {
        // The XOR comes before the Base64 step, so the output holds only alphabet characters and
        // padding, whatever the key.
        group[count++] = bytes[i] ^ key.Next();
        if (count == 3) {
            // Splits 24 bits into four 6-bit indexes: a group of 77, 97, 110 gives 19, 22, 5, 46,
            // which is "TWFu".
            out += chars[group[0] >> 2];
            out += chars[((group[0] & 0x03) << 4) | (group[1] >> 4)];
            out += chars[((group[1] & 0x0F) << 2) | (group[2] >> 6)];
            out += chars[group[2] & 0x3F];
            count = 0;
        }
    }
    if (count) {
        // Clears what the previous full group left here, since those bits would otherwise flow
        // into the last character.
        for (int i = count; i < 3; ++i) group[i] = 0;
        const char four[4] = {chars[group[0] >> 2], chars[((group[0] & 0x03) << 4) | (group[1] >> 4)],
                              chars[((group[1] & 0x0F) << 2) | (group[2] >> 6)], chars[group[2] & 0x3F]};
        // One leftover byte gives two characters and "==", two bytes give three characters and
        // "=", so the length stays a multiple of 4.
        out.append(four, static_cast<size_t>(count + 1));
        out.append(static_cast<size_t>(3 - count), '=');
    }
    return out;
}

std::string gorvanta_decode(const std::string& text) {
    std::string out;
    const std::string& chars = Alphabet();
    Key_Cycle key;
    unsigned char quad[4];
    int count = 0;
    out.reserve(text.size() / 4 * 3 + 3);
    for (unsigned char c : text) {
        // Decoding ends at the first padding or foreign character, a line break included; what was
        // collected up to there is still decoded below.
        if (c == '=' || !is_base64(c)) break;
        quad[count++] = static_cast<unsigned char>(chars.find(static_cast<char>(c)));
        if (count == 4) {
            // Reverses the split: indexes 19 and 22 give 19 x 4 + 1 = 77. Each byte has its own
            // statement so that the calls to Next run in byte order.
            out += static_cast<char>(((quad[0] << 2) | (quad[1] >> 4)) ^ key.Next());
            out += static_cast<char>((((quad[1] & 0x0F) << 4) | (quad[2] >> 2)) ^ key.Next());
            out += static_cast<char>((((quad[2] & 0x03) << 6) | quad[3]) ^ key.Next());
            count = 0;
        }
    }
    // Two leftover characters carry one byte and three carry two. A single one holds just 6 bits,
    // less than a byte, and is dropped.
    if (count >= 2) {
        for (int i = count; i < 4; ++i) quad[i] = 0;
        const unsigned char three[3] = {static_cast<unsigned char>((quad[0] << 2) | (quad[1] >> 4)),
                                        static_cast<unsigned char>(((quad[1] & 0x0F) << 4) | (quad[2] >> 2)),
                                        static_cast<unsigned char>(((quad[2] & 0x03) << 6) | quad[3])};
        for (int i = 0; i < count - 1; ++i) out += static_cast<char>(three[i] ^ key.Next());
    }
    return out;
}

std::string Remote_Config_URL() {
    const Game_Settings& g = Get_Game_Settings();
    const std::string plain = "cfg=" + g.Access_Key;
    std::string url = "http://" + g.Config_Host;
    // 80 is HTTP's default port and is left out; 8080 would add ":8080" after the host.
    if (g.Config_Port != 80) url += ":" + std::to_string(g.Config_Port);
    url += "/gorvanta/?q=";
    url += gorvanta_encode(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<unsigned int>(plain.size()));
    return url;
}

void Remote_Config_Request() {
    eng::HttpRequest req;
    req.method = eng::HttpRequest::Method::Get;
    req.url = Remote_Config_URL();
    req.tag = "gorvanta";
    eng::rt().http().send(req, Remote_Config_On_Response);
}

void Remote_Config_On_Response(const eng::HttpResponse& response) {
    if (!response.exists || response.status != 200 || response.body.empty()) {
        // Logs 0 when there was no response at all, otherwise the HTTP status, which is 200 if
        // only the body was empty.
        eng::log("===>> Error:%ld", response.exists ? response.status : 0L);
        return;
    }
    // Checked before the body is copied and decoded, so an oversized reply costs no further
    // memory.
    if (response.body.size() > REMOTE_CONFIG_MAX_BODY) {
        eng::log("===>> Error: configuration reply of %zu bytes refused", response.body.size());
        return;
    }
    const std::string body(response.body.begin(), response.body.end());
    Remote_Config_Read_JSON(gorvanta_decode(body));
}

bool Remote_Config_Read_JSON(const std::string& text) {
    // The reply is a text: a NUL ends it. Parsed by length and without recursion, so no
    // nesting depth can exhaust the stack.
    const size_t nul = text.find('\0');
    const size_t length = nul == std::string::npos ? text.size() : nul;
    eng::JsonDocument doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), length);
    if (doc.HasParseError()) {
        eng::log("===>> JSON parsing error!");
        return false;
    }
    // FindMember works on objects only, so a valid array or bare number has to be turned away
    // before the members are read.
    if (!doc.IsObject()) {
        eng::log("===>> JSON parsing error! (not an object)");
        return false;
    }
    // Shared by all the reads below. A wrong type does not reject the reply: that value goes on as
    // 0 or empty, and the others still count.
    int wrong = 0;
    const int32_t time = Int_Member(doc, "time", wrong);
    const std::string couponKr = Text_Member(doc, "couponNotice_kr", wrong);
    const std::string couponEn = Text_Member(doc, "couponNotice_en", wrong);
    int32_t percent[5];
    static const char* const kPercentNames[5] = {"jewel01BonusPercent", "jewel02BonusPercent", "jewel03BonusPercent",
                                                 "jewel04BonusPercent", "jewel05BonusPercent"};
    for (int i = 0; i < 5; ++i) percent[i] = Int_Member(doc, kPercentNames[i], wrong);
    const int32_t packageStat = Int_Member(doc, "packageSellStat", wrong);
    const int32_t packageEnd = Int_Member(doc, "packageSellEndtime", wrong);
    const std::string giftCode = Text_Member(doc, "giftCode", wrong);
    const int32_t giftType = Int_Member(doc, "giftItemType", wrong);
    const int32_t giftCount = Int_Member(doc, "giftItemCount", wrong);
    const int32_t giftEnd = Int_Member(doc, "giftEndtime", wrong);
    const int32_t eventStat = Int_Member(doc, "eventStageStat", wrong);
    const int32_t eventEnd = Int_Member(doc, "eventStageEndtime", wrong);

    if (wrong) eng::log("===>> Remote config : %d values of the wrong type, read as 0 or empty", wrong);
    eng::log("===>> 서버 시간 : %d", time);
    // Notices and gift code appear in the log by size only, never by content.
    eng::log("===>> 쿠폰 공지 (한국어) : %zu 바이트", couponKr.size());
    eng::log("===>> 쿠폰 공지 (영어) : %zu 바이트", couponEn.size());
    for (int i = 0; i < 5; ++i) eng::log("===>> 보석 %d 보너스 퍼센트 : %d", i + 1, percent[i]);
    eng::log("===>> 패키지 판매 상태 : %d", packageStat);
    eng::log("===>> 패키지 판매 종료 시간 : %d", packageEnd);
    eng::log("===>> 선물 코드 : %zu 바이트", giftCode.size());
    eng::log("===>> 선물 아이템 종류 : %d", giftType);
    eng::log("===>> 선물 아이템 수 : %d", giftCount);
    eng::log("===>> 선물 종료 시간 : %d", giftEnd);
    eng::log("===>> 이벤트 스테이지 상태 : %d", eventStat);
    eng::log("===>> 이벤트 스테이지 종료 시간 : %d", eventEnd);

    // Called once, after every member has been read, so g_Info gets the configuration as one set.
    // The text pointers belong to local strings and are valid only until this function returns.
    g_Info.GameSparks(time, couponKr.c_str(), couponEn.c_str(), percent[0], percent[1], percent[2], percent[3], percent[4],
                      packageStat, packageEnd, giftCode.c_str(), giftType, giftCount, giftEnd, eventStat, eventEnd);
    return true;
}
