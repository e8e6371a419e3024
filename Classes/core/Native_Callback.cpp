/*
 * Turns each host call into a self-contained copy of its arguments plus a closure that writes the
 * game's globals on the main thread. The closures own what they capture, by value or through a
 * shared_ptr, so the host's pointers may die as soon as the entry point returns. Plain result
 * codes go through Set_Flag; larger records, such as a friend or a server save, are built first
 * and handed over whole. The Env_ setters bypass this queue, so their values can become visible
 * before closures that were posted earlier have run.
 */
#include "Native_Callback.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "CResource.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "Text_Copy.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace Native_Callback {

namespace {

// A bounded copy of a host text, made on the host's thread.
std::string Bounded(const char* text, size_t bound) {
    if (!text) return std::string();
    // Looks at most one byte past the bound, so a huge text is never scanned to its end. With
    // bound 63 a 200-byte name gives len 64, which is enough to tell Utf8_Cut that the text is too
    // long.
    const size_t len = strnlen(text, bound + 1);
    return std::string(text, Utf8_Cut(text, len, bound));
}

// Writes all ARRAY_MAX elements of out, so the target must have that many. A count of 3 copies
// three values and zeroes the other 417; a count of 500 copies the first 420.
void Copy_Ints(int32_t* out, const int32_t* in, size_t count) {
    const size_t n = in ? (count < ARRAY_MAX ? count : ARRAY_MAX) : 0;
    for (size_t i = 0; i < ARRAY_MAX; ++i) out[i] = i < n ? in[i] : 0;
}

// Applied on the main thread before its next per-frame updates. A callback after the runtime has
// gone (process exit) has nobody to tell.
void To_Main(std::function<void()> apply) {
    if (!eng::Runtime::alive()) return;
    eng::rt().postToMain(std::move(apply));
}

// Only the two pointers are captured, so flag must be a global and name a string literal: both are
// used after the caller has returned.
void Set_Flag(int* flag, int32_t value, const char* name) {
    To_Main([flag, value, name] {
        *flag = value;
        eng::log("===>> %s : %d", name, value);
    });
}

}  // namespace

void GooglePlayConnectFinish(int32_t result) { Set_Flag(&g_GooglePlay_Connecting, result, "GooglePlayConnectFinish"); }

void GooglePlayDisconnectFinish(int32_t result) { Set_Flag(&g_GooglePlay_DisConnecting, result, "GooglePlayDisconnectFinish"); }

void InAppBillingResult(int32_t result) {
    To_Main([result] {
        eng::log("===>> InAppBillingResult : %d", result);
        // The ledger goes first: it matches the result to a request and, for a success, writes the
        // record before the flag changes. A result that matches nothing leaves the flag alone, so
        // it can't be taken for the answer to a later purchase.
        if (!g_Purchase_Ledger.On_Result(result)) return;
        // Only 1 and 2 mean anything to the popups; 0 or -1 would leave one waiting for ever.
        g_InApp_Billing_Result = result == 1 ? 1 : 2;
    });
}

void ContryKr(int32_t kind) {
    eng::log("===>> ContryKr : %d", kind);
    Env_Set_Contry_KR(kind);
}

void LanguageMy(const char* code) {
    Env_Set_Language_My(code);
    // Reads the value back under the lock, so the log shows what was stored and the format never
    // receives a null code.
    char stored[sizeof g_Language_My];
    Env_Get_Language_My(stored, sizeof stored);
    eng::log("===>> LanguageMy : %s", stored);
}

void StorageDirectory(const char* path) { Env_Set_Storage_Path(path); }

void cppPriceSet(const char* pack0, const char* pack1, const char* pack2, const char* pack3, const char* pack4,
                 const char* special, const char* premium) {
    auto prices = std::make_shared<std::array<std::string, Info::PRICE_COUNT>>();
    // Must stay in the order of Set_Price's parameters, since only the position ties a text to its
    // product. A null entry becomes an empty string through Bounded.
    const char* in[Info::PRICE_COUNT] = {pack0, pack1, pack2, pack3, pack4, special, premium};
    for (int i = 0; i < Info::PRICE_COUNT; ++i) (*prices)[i] = Bounded(in[i], PRICE_MAX);
    To_Main([prices] {
        const std::array<std::string, Info::PRICE_COUNT>& p = *prices;
        g_Info.Set_Price(p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str(), p[4].c_str(), p[5].c_str(), p[6].c_str());
    });
}

void SetPlayer(int32_t index, const char* name, const char* userId, int32_t stage, const int32_t* scores, size_t scoreCount) {
    auto info = std::make_shared<Facebook_Info>();
    Copy_Text(info->m_Name, sizeof info->m_Name, Bounded(name, USER_TEXT_MAX).c_str());
    Copy_Text(info->m_ID, sizeof info->m_ID, Bounded(userId, USER_TEXT_MAX).c_str());
    info->m_Stage = stage;
    Copy_Ints(info->m_Score, scores, scoreCount);
    To_Main([index, info] {
        g_Resource.Set_Facebook_Info(index, *info);
        // The flags change in the same closure that stores the friend, so main-thread code never
        // sees them set while entry 0 is still missing.
        if (index == 0) {
            g_Facebook_Connecting = -1;
            g_GameSparks_Finish = 1;
        }
    });
}

void cppfacebooksignresult(int32_t result) {
    To_Main([result] {
        eng::log("===>> cppfacebooksignresult : %d", result);
        g_Facebook_Connecting = result;
        // Result 100 is the one value that leaves g_GameSparks_Finish as it was.
        if (result != 100) g_GameSparks_Finish = 1;
    });
}

void cppfacebookOutresult(int32_t result) {
    To_Main([result] { g_Facebook_DisConnecting = result; });
}

void LoadJNI(int32_t stage, int32_t booster1, int32_t booster2, int32_t booster3, int32_t item1, int32_t item2, int32_t item3,
             int32_t item4, int32_t jewels, int32_t hearts, const char* text1, const char* text2, const int32_t* ranks,
             size_t rankCount, const int32_t* scores, size_t scoreCount) {
    // Filled completely on the calling thread and then only read by the closure. The numbered
    // parameters map to fields by position: item1 to item4 become hammer, cross hammer, color
    // hammer and tong.
    auto s = std::make_shared<Save_Server_Info>();
    s->m_Stage = stage;
    s->m_Item_Color = booster1;
    s->m_Item_Move = booster2;
    s->m_Item_Special = booster3;
    s->m_Item_Hammer = item1;
    s->m_Item_Hammer_Cross = item2;
    s->m_Item_Hammer_Color = item3;
    s->m_Item_Tong = item4;
    s->m_Jewel = jewels;
    s->m_Heart = hearts;
    Copy_Text(s->m_Text_1, sizeof s->m_Text_1, Bounded(text1, SAVE_TEXT_MAX).c_str());
    Copy_Text(s->m_Text_2, sizeof s->m_Text_2, Bounded(text2, SAVE_TEXT_MAX).c_str());
    Copy_Ints(s->m_Rank, ranks, rankCount);
    Copy_Ints(s->m_Score, scores, scoreCount);
    To_Main([s] {
        eng::log("===>> LoadJNI : stage %d, boosters %d %d %d, items %d %d %d %d, jewels %d, hearts %d", s->m_Stage,
                 s->m_Item_Color, s->m_Item_Move, s->m_Item_Special, s->m_Item_Hammer, s->m_Item_Hammer_Cross,
                 s->m_Item_Hammer_Color, s->m_Item_Tong, s->m_Jewel, s->m_Heart);
        g_Info.Set_SAVE_SERVER_INFO(*s);
    });
}

void RecvEvent(int32_t result) { Set_Flag(&g_Coupon_Result, result, "RecvEvent"); }

void SetPost(int32_t index, const char* userId, int32_t type) {
    auto id = std::make_shared<std::string>(Bounded(userId, USER_TEXT_MAX));
    To_Main([index, id, type] {
        eng::log("===>> SetPost : %d, type %d", index, type);
        g_Resource.Set_Post_Info(index, id->c_str(), type);
    });
}

void cppPast(const char* text) {
    // One byte past the bound tells a text that is too long; it then arrives empty.
    const size_t len = text ? strnlen(text, CLIPBOARD_MAX + 1) : 0;
    // A text of exactly 63 bytes is kept; from 64 on the whole text is dropped, not cut.
    auto copy = std::make_shared<std::string>(len <= CLIPBOARD_MAX ? std::string(text ? text : "", len) : std::string());
    const bool tooLong = len > CLIPBOARD_MAX;
    To_Main([copy, tooLong] {
        // Wipes the full buffer, so no tail of an earlier, longer text stays behind a shorter one.
        std::memset(g_Text_Coupon, 0, sizeof g_Text_Coupon);
        Copy_Text(g_Text_Coupon, sizeof g_Text_Coupon, copy->c_str());
        // A clipboard may hold a password: only its size is logged.
        eng::log("===>> cppPast : %zu bytes%s", copy->size(), tooLong ? " (too long, dropped)" : "");
        // Set for a null or dropped text too; the buffer is then empty.
        g_CHK_Coupon = 2;
    });
}

void TestSignIn() {}
void UIWaitingRoom() {}
void MultiStart() {}
void Recv() {}
void recvGameOut() {}
void OtherName() {}
void ContryMy() {}
void InterstitialAdClose() {}
void cppOKtoGiveV4VCReward() {}

}  // namespace Native_Callback
