// Info: the backend copy of the save, the remote values, prices, timers and achievements.
#include <cstring>
#include <vector>

#include "Byte_Codec.h"
#include "GAME_TEXT.h"
#include "Game_Settings.h"
#include "Host_Call.h"
#include "Info.h"
#include "Save_File.h"
#include "Text_Copy.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
// Holds the id of the account that this device's save belongs to. CHK_SAVE_DATA compares it with
// the signed-in player and rewrites it whenever the two differ or the owner is unknown.
const char kOwnerFile[] = "fd.txt";

constexpr int32_t kPercentMax = 100;
constexpr int32_t kPackageMax = 2;
constexpr int32_t kGiftTypeMax = 8;
constexpr int32_t kGiftCountMax = 9999;
constexpr int32_t kEventMax = 3;
constexpr int32_t kPriceText37 = 37;

// Counts a value outside [lo, hi] and gives the fallback instead.
int32_t Checked(int32_t v, int32_t lo, int32_t hi, int32_t fallback, int& bad) {
    // Both bounds are allowed values. The counter is shared by a whole batch of calls, so the
    // caller logs one total instead of a line per value.
    if (v >= lo && v <= hi) return v;
    ++bad;
    return fallback;
}

// The end and server times come from the backend's clock, the arrival and current times from the
// device's. Only differences within one clock are taken, so the two need not agree. With end 1000,
// server 400, arrival 5000 and now 5100, 600 seconds were left on arrival and 100 have passed,
// which gives 500.
double Seconds_Left(int64_t end, int64_t serverTime, int64_t arrival, int64_t now) {
    const int64_t left = end - serverTime;
    if (left < 1) return 0;
    // Time spent since the configuration arrived; a clock set back gives none.
    int64_t spent = now - arrival;
    if (spent < 0) spent = 0;
    return left > spent ? static_cast<double>(left - spent) : 0.0;
}
}  // namespace

// ---- the backend copy ----

void Info::Set_SAVE_SERVER_INFO(const Save_Server_Info& info) {
    // The whole copy is stored first and then corrected in place, so the later steps can use
    // m_Server_Info without checking ranges again.
    m_Server_Info = info;
    Save_Server_Info& s = m_Server_Info;
    int bad = 0;
    // A stage beyond either end moves to the nearest valid one: -3 becomes 0 and 500 becomes 419.
    s.m_Stage = Checked(s.m_Stage, 0, STAGE_COUNT - 1, s.m_Stage < 0 ? 0 : STAGE_COUNT - 1, bad);
    int32_t* counts[9] = {&s.m_Item_Color,        &s.m_Item_Move, &s.m_Item_Special, &s.m_Item_Hammer, &s.m_Item_Hammer_Cross,
                          &s.m_Item_Hammer_Color, &s.m_Item_Tong, &s.m_Jewel,        &s.m_Heart};
    // With INT32_MAX as the upper bound only negative counts are changed, and they become 0.
    for (int32_t* c : counts) *c = Checked(*c, 0, INT32_MAX, 0, bad);
    for (int i = 0; i < STAGE_COUNT; ++i) {
        s.m_Rank[i] = Checked(s.m_Rank[i], 0, 3, s.m_Rank[i] < 0 ? 0 : 3, bad);
        s.m_Score[i] = Checked(s.m_Score[i], 0, INT32_MAX, 0, bad);
    }
    // The assignment above copied the text arrays byte for byte, and a received array need not end
    // in a zero. They are copied again with both sizes given.
    Copy_Text(s.m_Text_1, sizeof s.m_Text_1, info.m_Text_1, sizeof info.m_Text_1);
    Copy_Text(s.m_Text_2, sizeof s.m_Text_2, info.m_Text_2, sizeof info.m_Text_2);
    if (bad) eng::log("===>> Backend copy : %d values out of range, clamped", bad);
    // Must be set before the call below, because CHK_SAVE_DATA returns early while this flag is
    // false.
    m_Server_Info_Received = true;
    // Start went by without it: it is compared now, before anything is pushed.
    if (m_Sync_Waiting) {
        eng::log("===>> CHK_SAVE_DATA : the backend copy came after Start, compared now");
        CHK_SAVE_DATA();
    }
}

void Info::CHK_SAVE_ONCE() {
    // Lets the next CHK_SAVE_DATA run again; without this it returns at its first line.
    m_Sync_Done = 0;
    // Perhaps another account now: nothing is pushed to it before the next Start compares.
    m_Sync_Waiting = false;
    m_Compared = false;
}

bool Info::Take_Save_Replaced() {
    const bool replaced = m_Save_Replaced;
    m_Save_Replaced = false;
    return replaced;
}

namespace {
// Same and Other need a readable id on file. Unknown covers the rest, and CHK_SAVE_DATA then keeps
// the device's progress unless the backend copy is at a later stage.
enum class Owner { Same, Unknown, Other };

// A file of the layout: the id, then zeros to the end. Anything else is unreadable.
bool Owner_In_Range(const std::vector<uint8_t>& data) {
    size_t n = 0;
    while (n < data.size() && data[n] != 0) {
        // Control characters, the space and DEL make the file unreadable; bytes from 0x80 up are
        // accepted.
        if (data[n] < 0x21 || data[n] == 0x7F) return false;
        ++n;
    }
    // A file that starts with a zero names nobody, so it counts as unreadable and not as an empty
    // id.
    if (n == 0) return false;
    for (size_t i = n; i < data.size(); ++i) {
        if (data[i] != 0) return false;
    }
    return true;
}

Owner Read_Owner(const char* current) {
    std::vector<uint8_t> data;
    // An older owner file would name an account this device no longer belongs to: never used.
    const Kept_Source from = Kept_File_Read(kOwnerFile, Info::USER_ID_SIZE, Owner_In_Range, data, nullptr, false);
    if (from == Kept_Source::Lost) {
        eng::log("===>> CHK_SAVE_DATA : owner file unreadable, the owner is unknown");
        return Owner::Unknown;
    }
    // Only a current file can name the owner. Any other source must not lead to Other, since that
    // would reset the progress on the device.
    if (from != Kept_Source::Current) return Owner::Unknown;
    char owner[Info::USER_ID_SIZE];
    Copy_Text(owner, sizeof owner, reinterpret_cast<const char*>(data.data()), data.size());
    // The id on file was written from a buffer of this same size, so both sides of the comparison
    // were held to the same length.
    return std::strcmp(owner, current) == 0 ? Owner::Same : Owner::Other;
}

// A copy with nothing in it: the account has never saved.
bool Is_Empty(const Save_Server_Info& s) {
    // Negative values were already turned into 0 on arrival, so a test against 0 is enough. One
    // nonzero value, such as 5 hearts alone, makes the copy count as a real save.
    const int32_t counts[10] = {s.m_Stage,
                                s.m_Item_Color,
                                s.m_Item_Move,
                                s.m_Item_Special,
                                s.m_Item_Hammer,
                                s.m_Item_Hammer_Cross,
                                s.m_Item_Hammer_Color,
                                s.m_Item_Tong,
                                s.m_Jewel,
                                s.m_Heart};
    for (int32_t c : counts) {
        if (c != 0) return false;
    }
    for (int i = 0; i < Save_Server_Info::STAGE_COUNT; ++i) {
        if (s.m_Rank[i] != 0 || s.m_Score[i] != 0) return false;
    }
    return s.m_Text_1[0] == 0 && s.m_Text_2[0] == 0;
}
}  // namespace

// Changes only the state in memory; CHK_SAVE_DATA saves it afterwards, either as it is or after
// the backend copy has been laid over it.
void Info::Reset_Progress() {
    m_Stage = 0;
    m_Item_Color_Count = m_Item_Move_Count = m_Item_Special_Count = 0;
    m_Item_Hammer_Count = m_Item_Hammer_Cross_Count = m_Item_Hammer_Color_Count = m_Item_Tong_Count = 0;
    Set_Heart(5);
    // Goes through the setter because m_Jewel is kept masked, while the 50 here is a plain number.
    Set_Jewel(50);
    std::memset(m_Coupon_Code, 0, sizeof m_Coupon_Code);
    std::memset(m_Gift_Code_Saved, 0, sizeof m_Gift_Code_Saved);
    for (Save_Map_Info& m : m_Map) {
        m.m_Rank = 0;
        m.m_Score = 0;
    }
}

// Overwrites the progress in memory with the corrected backend copy. The caller must still call
// Save for the main state; only the bonus flags are saved here.
void Info::Take_Backend_Copy() {
    const Save_Server_Info& s = m_Server_Info;
    m_Stage = s.m_Stage;
    m_Item_Color_Count = s.m_Item_Color;
    m_Item_Move_Count = s.m_Item_Move;
    m_Item_Special_Count = s.m_Item_Special;
    m_Item_Hammer_Count = s.m_Item_Hammer;
    m_Item_Hammer_Cross_Count = s.m_Item_Hammer_Cross;
    m_Item_Hammer_Color_Count = s.m_Item_Hammer_Color;
    m_Item_Tong_Count = s.m_Item_Tong;
    // The setter caps hearts at HEART_MAX, so a copy that holds 9 gives 5.
    Set_Heart(s.m_Heart);
    Set_Jewel(s.m_Jewel);
    Copy_Text(m_Coupon_Code, sizeof m_Coupon_Code, s.m_Text_1, sizeof s.m_Text_1);
    Copy_Text(m_Gift_Code_Saved, sizeof m_Gift_Code_Saved, s.m_Text_2, sizeof s.m_Text_2);
    for (int i = 0; i < STAGE_COUNT; ++i) {
        // The rank was limited to 0..3 on arrival, so narrowing it to a byte loses nothing.
        m_Map[i].m_Rank = static_cast<uint8_t>(s.m_Rank[i] & 0xFF);
        m_Map[i].m_Score = s.m_Score[i];
    }
    eng::log("===>> CHK_SAVE_DATA : backend copy wins, Stage : %d, Jewel : %d, Heart : %d, Gift : %s", m_Stage, Get_Jewel(),
             m_Heart, m_Gift_Code);
    // One-time gifts of the stages already passed were handed out with that save.
    static const int32_t kGiftStage[7] = {18, 33, 775, 9, 23, 48, 168};
    for (int i = 0; i < 7; ++i) {
        if (m_Stage > kGiftStage[i]) m_CHK_Bonus_Item[i] = 1;
    }
    Save_Bonus();
}

// Decides once per sync which save survives. If the device's save belongs to another account it is
// reset, and the backend copy is taken unless it is empty. Otherwise the higher stage wins, and
// the device keeps its own save on a tie. CHK_SAVE_ONCE allows another round.
void Info::CHK_SAVE_DATA() {
    if (m_Sync_Done) return;
    // Set before the sign-in checks, so a call that finds nobody signed in also counts as done
    // until CHK_SAVE_ONCE.
    m_Sync_Done = 1;
    if (!IsFaceBook()) return;

    char current[USER_ID_SIZE];
    const char* id = m_Player_Id_Source ? m_Player_Id_Source() : nullptr;
    Copy_Text(current, sizeof current, id ? id : "NONE");
    eng::log("===>> CHK_SAVE_DATA : player id of %zu characters", std::strlen(current));
    if (current[0] == 0 || std::strcmp(current, "NONE") == 0) return;

    // Until the backend copy is here there is nothing to compare: change neither copy, and
    // compare it the moment it arrives.
    if (!m_Server_Info_Received) {
        eng::log("===>> CHK_SAVE_DATA : backend copy not here yet, nothing changed");
        // Undoes the mark set above, or the call made from Set_SAVE_SERVER_INFO when the copy
        // arrives would return at once.
        m_Sync_Done = 0;
        m_Sync_Waiting = true;
        return;
    }
    m_Sync_Waiting = false;

    const Owner owner = Read_Owner(current);
    const Save_Server_Info& s = m_Server_Info;
    // Strictly greater: with both at stage 40 the device's save is kept and pushed. This must be
    // read before Reset_Progress sets m_Stage to 0.
    bool backendWins = s.m_Stage > m_Stage;
    if (owner == Owner::Other) {
        eng::log("===>> CHK_SAVE_DATA : save of another account (id of %zu characters), reset", std::strlen(current));
        Reset_Progress();
        // This device's save belongs to someone else: the account's own copy is all it has,
        // unless it never saved anything.
        backendWins = !Is_Empty(s);
    }
    // Set ahead of Save and Push_Save below, as this is the flag that lets pushes go.
    m_Compared = true;
    if (backendWins) {
        Take_Backend_Copy();
        m_Save_Replaced = true;
        Save();
    } else if (owner == Owner::Other) {
        // The account has never saved, so the freshly reset state becomes its save, and the scene
        // has to show it.
        m_Save_Replaced = true;
        Save();
    } else {
        // Reached when the owner is the same or unknown and the backend is not ahead. Memory did
        // not change, so m_Save_Replaced stays as it was.
        Push_Save();
        eng::log("===>> CHK_SAVE_DATA : local save pushed, Stage : %d, Jewel : %d, Heart : %d", m_Stage, Get_Jewel(), m_Heart);
    }
    // The owner is written after the save. If the program stops between the two, the old id is
    // still on file and the next comparison reaches the same verdict about the owner.
    if (owner != Owner::Same) {
        Byte_Writer ownerBytes;
        // The full buffer size is given because Read_Owner expects a file of USER_ID_SIZE bytes,
        // with zeros after the id.
        ownerBytes.Text(current, sizeof current);
        Kept_File_Write(kOwnerFile, ownerBytes);
    }
}

// ---- remote values and timers ----

void Info::GameSparks(int32_t serverTime, const char* couponKr, const char* couponEn, int32_t percent1, int32_t percent2,
                      int32_t percent3, int32_t percent4, int32_t percent5, int32_t packageStat, int32_t packageEnd,
                      const char* giftCode, int32_t giftType, int32_t giftCount, int32_t giftEnd, int32_t eventStat,
                      int32_t eventEnd) {
    int bad = 0;
    m_Server_Time = Checked(serverTime, 0, INT32_MAX, 0, bad);
    // The device's time on arrival, the base from which Make_Timer measures how much time has
    // passed since.
    m_Config_Time = eng::rt().clock().seconds();

    Copy_Text(m_Coupon_Msg_kr, sizeof m_Coupon_Msg_kr, couponKr ? couponKr : "");
    Copy_Text(m_Coupon_Msg_en, sizeof m_Coupon_Msg_en, couponEn ? couponEn : "");
    const int32_t percents[5] = {percent1, percent2, percent3, percent4, percent5};
    // An out-of-range value is dropped, not moved to the nearest bound: 150 percent becomes 0, not
    // 100.
    for (int i = 0; i < 5; ++i) m_Jewel_Percent[i] = Checked(percents[i], 0, kPercentMax, 0, bad);
    m_Package_Sell_Stat = Checked(packageStat, 0, kPackageMax, 0, bad);
    m_Package_End_Time = Checked(packageEnd, 0, INT32_MAX, 0, bad);
    Copy_Text(m_Gift_Code, sizeof m_Gift_Code, giftCode ? giftCode : "");
    m_Gift_Type = Checked(giftType, 0, kGiftTypeMax, 0, bad);
    m_Gift_Count = Checked(giftCount, 0, kGiftCountMax, 0, bad);
    m_Gift_End_Time = Checked(giftEnd, 0, INT32_MAX, 0, bad);
    m_Event_State = Checked(eventStat, 0, kEventMax, 0, bad);
    m_Event_End_Time = Checked(eventEnd, 0, INT32_MAX, 0, bad);
    if (bad) eng::log("===>> Remote config : %d values out of range, defaults used", bad);

    // These working copies are what the scenes read, and m_Package, m_Cafe and m_Gift can be
    // changed through their setters. The received values stay untouched beside them.
    m_Package = m_Package_Sell_Stat;
    m_Cafe = m_Event_State;
    m_Gift = m_Gift_Type;
    m_Gift_Count_Offer = m_Gift_Count;

    CHK_Daily_Bonus();
}

int32_t Info::GS_Jewel_Percent(int32_t pack) const { return pack >= 0 && pack < 5 ? m_Jewel_Percent[pack] : 0; }

// Works out the remaining times from the stored configuration on each call, so repeated calls do
// not add up errors. It overwrites whatever the time setters stored before.
void Info::Make_Timer() {
    const int64_t now = eng::rt().clock().seconds();
    m_Cafe_Time = Seconds_Left(m_Event_End_Time, m_Server_Time, m_Config_Time, now);
    m_Package_Time = Seconds_Left(m_Package_End_Time, m_Server_Time, m_Config_Time, now);
    m_Gift_Time = Seconds_Left(m_Gift_End_Time, m_Server_Time, m_Config_Time, now);
    eng::log("===>> Make_Timer : Cafe : %d, End : %d, Server : %lld, Left : %.0f", m_Cafe, m_Event_End_Time,
             static_cast<long long>(m_Server_Time), m_Cafe_Time);
}

// ---- prices ----

void Info::Set_Price(const char* pack0, const char* pack1, const char* pack2, const char* pack3, const char* pack4,
                     const char* special, const char* premium) {
    // The order fixes the indexes the getters rely on: 0..4 are the jewel packs, 5 the special and
    // 6 the premium package.
    const char* texts[PRICE_COUNT] = {pack0, pack1, pack2, pack3, pack4, special, premium};
    // A null price is stored as empty text, which is not "NONE", so the getters return it empty
    // without a substitute.
    for (int i = 0; i < PRICE_COUNT; ++i) Copy_Text(m_Price[i], sizeof m_Price[i], texts[i] ? texts[i] : "");
    eng::log("===>> Price : %s, %s, %s, %s, %s, %s, %s", m_Price[0], m_Price[1], m_Price[2], m_Price[3], m_Price[4], m_Price[5],
             m_Price[6]);
}

namespace {
// A price the store never reported shows text 37 instead (once the texts are there).
const char* Price_Or_Text(char* price, size_t size) {
    // The text is written over the stored price, which is why the price getters are not const.
    // Later calls return it directly until Set_Price stores new prices.
    if (std::strcmp(price, "NONE") == 0) {
        const char* text = g_TEXT.Get_Text(kPriceText37);
        // While the text is missing or empty the price stays "NONE", and the next call tries
        // again.
        if (text && *text) Copy_Text(price, size, text);
    }
    return price;
}
}  // namespace

const char* Info::Get_Price_Item(int32_t pack) {
    // Any pack outside 0..3, negative ones included, shows the price of pack 4, so the index stays
    // inside the array.
    const int i = pack >= 0 && pack <= 3 ? pack : 4;
    return Price_Or_Text(m_Price[i], sizeof m_Price[i]);
}

const char* Info::Get_Price_Specail() { return Price_Or_Text(m_Price[5], sizeof m_Price[5]); }

const char* Info::Get_Price_Premium() { return Price_Or_Text(m_Price[6], sizeof m_Price[6]); }

// Unlike Get_Price_Item, an unknown pack gives 0 here and not the last pack's value.
int32_t Info::Get_SHOP_JEWEL_COUNT(int32_t pack) const { return pack >= 0 && pack < 5 ? m_SHOP_JEWEL_COUNT[pack] : 0; }

void Info::Set_Coupon_Day(const char* text) { Copy_Text(m_Coupon_Day, sizeof m_Coupon_Day, text ? text : ""); }

// ---- achievements ----

void Info::Achievement() {
    // Keeps no record of what was sent: each call sends again every achievement whose condition
    // holds.
    const Game_Settings& g = Get_Game_Settings();
    if (m_Event_Win_Count > 4) Achievement_Send_ID(g.Achievement_Event_5.c_str());
    if (m_Event_Win_Count > 0) Achievement_Send_ID(g.Achievement_Event_1.c_str());

    const int32_t stars = Get_Star_Total();
    eng::log("===>> Achievement : Star Total : %d", stars);
    // Each limit is one below the stars needed, because the test is strict: 540 stars pass 179,
    // 359 and 539 and send the first three. The last needs 1260, which is 3 stars on all 420
    // stages.
    static const int32_t kStars[7] = {179, 359, 539, 719, 899, 1079, 1259};
    for (int i = 0; i < 7; ++i) {
        if (stars > kStars[i]) Achievement_Send_ID(g.Achievement_Star[i].c_str());
    }

    if (m_Stage_Select >= 0) Achievement_Send_ID(g.Achievement_Stage[0].c_str());
    static const int32_t kStages[7] = {58, 116, 178, 238, 298, 358, 418};
    for (int i = 0; i < 7; ++i) {
        // Entry 0 was sent by the check above, so the limits map to entries 1..7. A selected stage
        // of 200 passes 58, 116 and 178 and sends entries 1, 2 and 3.
        if (m_Stage_Select > kStages[i]) Achievement_Send_ID(g.Achievement_Stage[i + 1].c_str());
    }
}
