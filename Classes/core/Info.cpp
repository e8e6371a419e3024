// Info: construction, start-up, "root.txt", "id.txt" and the core accessors.
#include "Info.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "Byte_Codec.h"
#include "Game_Settings.h"
#include "Host_Call.h"
#include "Purchase_Flow.h"
#include "Purchase_Ledger.h"
#include "Save_File.h"
#include "Status_Flags.h"
#include "Text_Copy.h"
#include "UUID.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"

namespace {
const char kRootFile[] = "root.txt";
const char kIdFile[] = "id.txt";

struct Language_Code {
    const char* code;
    int32_t language;
};
// The numbers are the values given to Option::Set_Language, so they are fixed by meaning and not
// by row: 13 has no row, and "hi" is 14.
const Language_Code kLanguageCodes[] = {
    {"ko", 0}, {"ja", 1}, {"fr", 2},  {"ru", 3},      {"pt", 4},      {"de", 5},  {"es", 6},  {"th", 7},
    {"it", 8}, {"in", 9}, {"vi", 10}, {"zh-rCN", 11}, {"zh-rTW", 12}, {"hi", 14}, {"tr", 15},
};

// The whole code has to match, including case: "zh-rCN" gives 11, while a bare "zh" is not in the
// table and gives the default.
int32_t Language_From_Device(const char* code) {
    for (const Language_Code& l : kLanguageCodes) {
        if (std::strcmp(code, l.code) == 0) return l.language;
    }
    return Option::LANGUAGE_DEFAULT;
}

// Every field within what the game itself writes; a file outside it is damaged.
bool Root_In_Range(const std::vector<uint8_t>& data) {
    // The reads follow the order in which Info::Save writes: five 32-bit values, 8 bytes for each
    // stage, then seven item counts. A change of layout has to be made here, in Save and in Load
    // together.
    Byte_Reader r(data);
    int32_t stage = 0, jewels = 0, hearts = 0, select = 0, review = 0;
    r.I32(stage);
    r.I32(jewels);
    r.I32(hearts);
    r.I32(select);
    r.I32(review);
    // The file holds the masked count, so the mask comes off before the range test. With the
    // default mask, 50 jewels are stored as 104.
    jewels ^= Get_Game_Settings().Jewel_Mask;
    if (stage < 0 || stage >= Info::STAGE_COUNT || select < 0 || select >= Info::STAGE_COUNT) return false;
    if (jewels < 0 || hearts < 0 || hearts > Info::HEART_MAX || review < 0 || review > 1) return false;
    for (int i = 0; i < Info::STAGE_COUNT; ++i) {
        uint8_t stars = 0;
        uint16_t moves = 0;
        int32_t score = 0;
        r.U8(stars);
        // Save writes a zero in this byte; its value is not judged here. The move count is not
        // either, as its whole 16-bit range is accepted.
        r.Skip(1);
        r.U16(moves);
        r.I32(score);
        if (stars > 3 || score < 0) return false;
    }
    for (int i = 0; i < 7; ++i) {
        int32_t count = 0;
        r.I32(count);
        if (count < 0) return false;
    }
    // Catches what the range tests cannot: a file that ended too early, or one with bytes left
    // over.
    return r.Ok() && r.Remaining() == 0;
}

// Accepts twelve leading characters of 0-9 or A-F. Lower case is refused, which is why Get_UUID
// turns a new id into capitals before saving it.
bool Is_Device_Id(const std::vector<uint8_t>& data) {
    if (data.size() < 12) return false;
    for (int i = 0; i < 12; ++i) {
        if (!std::isdigit(data[i]) && !(data[i] >= 'A' && data[i] <= 'F')) return false;
    }
    return true;
}
}  // namespace

// Starts as an empty snapshot: numbers zero, texts empty, and no stars or scores for any stage.
Save_Server_Info::Save_Server_Info()
    : m_Stage(0),
      m_Item_Color(0),
      m_Item_Move(0),
      m_Item_Special(0),
      m_Item_Hammer(0),
      m_Item_Hammer_Cross(0),
      m_Item_Hammer_Color(0),
      m_Item_Tong(0),
      m_Jewel(0),
      m_Heart(0) {
    std::memset(m_Text_1, 0, sizeof m_Text_1);
    std::memset(m_Text_2, 0, sizeof m_Text_2);
    std::memset(m_Rank, 0, sizeof m_Rank);
    std::memset(m_Score, 0, sizeof m_Score);
}

Info::Info()
    : m_Stage(0),
      m_Jewel(0),
      m_Heart(0),
      m_Event_Start(0),
      m_Event_Num(0),
      m_Event_Play(0),
      m_Event_Stage(0),
      m_Event_Win_Count(0),
      m_Heart_Infinity_Time(0),
      m_HI_Unsaved(false),
      m_HI_Start(0),
      m_HI_End(0),
      m_On_Popup_Play(0),
      m_Stage_Select(0),
      m_Result_Last(0),
      m_Rank_Last(0),
      m_Score_Last(0),
      m_Finish(0),
      m_Review(0),
      m_Start(0),
      m_Main(0),
      m_New_Stage(0),
      m_CHAR_Jewel(0),
      m_Full_ADMob(0),
      m_Daily_Bonus(0),
      m_Daily_Bonus_Today(0),
      m_Daily_Bonus_Mark(0),
      m_Daily_Bonus_To_Write(0),
      m_Google_Login_Auto(0),
      m_Sale_Continue(0),
      m_Item_Color_Count(0),
      m_Item_Move_Count(0),
      m_Item_Special_Count(0),
      m_Item_Color_CHK(false),
      m_Item_Move_CHK(false),
      m_Item_Special_CHK(false),
      m_Item_Hammer_Count(0),
      m_Item_Hammer_Cross_Count(0),
      m_Item_Hammer_Color_Count(0),
      m_Item_Tong_Count(0),
      m_SHOP_JEWEL_COUNT{110, 1400, 10, 50, 360},
      m_Server_Time(0),
      m_Config_Time(0),
      m_Jewel_Percent{0, 0, 0, 0, 0},
      m_Package_Sell_Stat(0),
      m_Package_End_Time(0),
      m_Gift_Type(0),
      m_Gift_Count(0),
      m_Gift_End_Time(0),
      m_Event_State(0),
      m_Event_End_Time(0),
      m_Server_Info_Received(false),
      m_Sync_Done(0),
      m_Sync_Waiting(false),
      m_Compared(false),
      m_Save_Replaced(false),
      m_Player_Id_Source(nullptr),
      m_Cafe(0),
      m_Cafe_Time(0),
      m_Package(0),
      m_Package_Time(0),
      m_Gift(0),
      m_Gift_Count_Offer(0),
      m_Gift_Time(0) {
    // Replaces the plain 0 from the initialiser list: the field holds the masked count, and a raw
    // 0 would read back as 90 with the default mask.
    Set_Jewel(0);
    std::memset(m_Help, 0, sizeof m_Help);
    std::memset(m_Daily, 0, sizeof m_Daily);
    std::memset(m_CHK_Bonus_Item, 0, sizeof m_CHK_Bonus_Item);
    for (auto& price : m_Price) Copy_Text(price, sizeof price, "NONE");
    Copy_Text(m_Coupon_Msg_kr, sizeof m_Coupon_Msg_kr, "NONE");
    Copy_Text(m_Coupon_Msg_en, sizeof m_Coupon_Msg_en, "NONE");
    std::memset(m_Gift_Code_Saved, 0, sizeof m_Gift_Code_Saved);
    Copy_Text(m_Gift_Code, sizeof m_Gift_Code, "NONE");
    Copy_Text(m_Coupon_Day, sizeof m_Coupon_Day, "(????.?.? ~ ????.?.?)");
    std::memset(m_Coupon_Saved, 0, sizeof m_Coupon_Saved);
    Copy_Text(m_Coupon_Code, sizeof m_Coupon_Code, "NONE");
    std::memset(m_UUID, 0, sizeof m_UUID);
}

Info::~Info() {}

// Puts the run's values back to their starting point. Has to come before Load, since it clears the
// stage, the jewels and the item counts that Load fills. The hearts and the stage map are left as
// they are.
void Info::Init() {
    m_Stage = 0;
    Set_Jewel(0);
    // Runs started within the same second get the same seed, and so the same random sequence.
    eng::srand48(static_cast<long>(eng::rt().clock().seconds()));

    m_Event_Start = 0;
    m_Event_Num = 0;
    m_Event_Play = 0;
    m_Event_Stage = 0;
    m_Event_Win_Count = 0;
    m_Heart_Infinity_Time = 0;
    m_On_Popup_Play = 0;
    m_Server_Time = 0;
    m_Config_Time = eng::rt().clock().millis32();

    Copy_Text(m_Coupon_Msg_kr, sizeof m_Coupon_Msg_kr, "NONE");
    Copy_Text(m_Coupon_Msg_en, sizeof m_Coupon_Msg_en, "NONE");
    for (int32_t& p : m_Jewel_Percent) p = 0;
    m_Package_Sell_Stat = 0;
    m_Package_End_Time = 0;
    Copy_Text(m_Gift_Code, sizeof m_Gift_Code, "NONE");
    m_Gift_Type = m_Gift_Count = m_Gift_End_Time = m_Event_State = m_Event_End_Time = 0;
    Copy_Text(m_Coupon_Code, sizeof m_Coupon_Code, "NONE");

    m_CHAR_Jewel = 0;
    m_Sale_Continue = 0;
    m_Item_Color_Count = m_Item_Move_Count = m_Item_Special_Count = 0;
    m_Item_Color_CHK = m_Item_Move_CHK = m_Item_Special_CHK = false;
    m_Item_Hammer_Count = m_Item_Hammer_Cross_Count = m_Item_Hammer_Color_Count = m_Item_Tong_Count = 0;

    static const int32_t kPacks[5] = {110, 1400, 10, 50, 360};
    // The same five numbers stand in the constructor's initialiser list; change both together.
    for (int i = 0; i < 5; ++i) m_SHOP_JEWEL_COUNT[i] = kPacks[i];
    std::memset(m_Help, 0, sizeof m_Help);

    m_Cafe = m_Package = m_Gift = 0;
    m_Cafe_Time = m_Package_Time = m_Gift_Time = 0;

    Load_Gift();
    Copy_Text(m_Coupon_Day, sizeof m_Coupon_Day, "(????.?.? ~ ????.?.?)");
    for (auto& price : m_Price) Copy_Text(price, sizeof price, "NONE");
}

// Fills the saved state from the options and "root.txt", or from first-run values when no usable
// file exists, and then settles purchases that are still owed. It sets only what the file holds,
// so the first-run branch counts on Init or the constructor for the stage and the items.
void Info::Load() {
    // Read before the first-run branch, whose choice of language would otherwise be overwritten by
    // it.
    m_Option.Read();

    std::vector<uint8_t> data;
    Save_Mark mark;
    // Root_In_Range decides whether a candidate's contents are acceptable, so the branch that
    // fills the fields below needs no range tests of its own. mark brings the purchase and daily
    // bonus positions that were saved along with the data.
    const Kept_Source from = Kept_File_Read(kRootFile, ROOT_FILE_SIZE, Root_In_Range, data, &mark);
    if (from == Kept_Source::None || from == Kept_Source::Lost) {
        // Only a true first run takes its language from the device. When a save existed but was
        // lost, the language just read from the options stays.
        if (from == Kept_Source::None) {
            char code[sizeof g_Language_My];
            Env_Get_Language_My(code, sizeof code);
            m_Option.Set_Language(Language_From_Device(code));
            eng::log("===>> First run : device language \"%s\" -> %d", code, m_Option.Get_Language());
        } else {
            eng::log("===>> root.txt : nothing usable is left, starting from the first-run values");
        }
        Set_Jewel(50);
        Set_Heart(5);
    } else {
        Byte_Reader r(data);
        int32_t v = 0;
        r.I32(m_Stage);
        r.I32(v);
        // The stored value is masked: 104 in the file becomes 50 here, and Set_Jewel masks it
        // again for memory.
        Set_Jewel(v ^ Get_Game_Settings().Jewel_Mask);
        r.I32(m_Heart);
        r.I32(m_Stage_Select);
        r.I32(m_Review);
        for (Save_Map_Info& m : m_Map) {
            r.U8(m.m_Rank);
            // Passes over the filler byte, so that the move count is read from the right offset.
            r.Skip(1);
            m.m_Pad = 0;
            r.U16(m.m_Move_Count);
            r.I32(m.m_Score);
        }
        int32_t* counts[7] = {&m_Item_Color_Count,        &m_Item_Move_Count,         &m_Item_Special_Count, &m_Item_Hammer_Count,
                              &m_Item_Hammer_Cross_Count, &m_Item_Hammer_Color_Count, &m_Item_Tong_Count};
        // The order of this table is the order in the file; swapping two entries would swap the
        // player's items.
        for (int32_t* c : counts) r.I32(*c);
        eng::log("===>> Load Stage : %d, Jewel : %d, Heart : %d, Select : %d, Finish : %d, Review : %d", m_Stage, Get_Jewel(),
                 m_Heart, m_Stage_Select, m_Finish, m_Review);
    }
    m_Daily_Bonus_Mark = mark.daily_bonus;
    // What was paid for and is not in this save yet is credited now, once.
    g_Purchase_Ledger.Load(mark.purchase);
    // Comes last on purpose: the ledger has to know how far this save was credited, and items
    // credited before the read would have been overwritten by it.
    Purchase_Flow::Credit_Owed();
}

// Builds the image in memory, retries older unfinished writes, writes the file with its mark, and
// only then tells the ledger and the daily bonus that their part is on disk. The push to the
// backend comes at the end and may be held back.
void Info::Save() {
    Byte_Writer w;
    w.I32(m_Stage);
    // Written as it stands in memory, still masked; Load and Root_In_Range take the mask off.
    // Files written under one mask therefore read wrongly under another.
    w.I32(m_Jewel);
    w.I32(m_Heart);
    w.I32(m_Stage_Select);
    w.I32(m_Review);
    for (const Save_Map_Info& m : m_Map) {
        w.U8(m.m_Rank);
        // Filler that keeps each stage at 8 bytes; the readers skip it.
        w.U8(0);
        w.U16(m.m_Move_Count);
        w.I32(m.m_Score);
    }
    w.I32(m_Item_Color_Count);
    w.I32(m_Item_Move_Count);
    w.I32(m_Item_Special_Count);
    w.I32(m_Item_Hammer_Count);
    w.I32(m_Item_Hammer_Cross_Count);
    w.I32(m_Item_Hammer_Color_Count);
    w.I32(m_Item_Tong_Count);
    // What could not be written when it was bought (the record, its hearts) tries again first.
    g_Purchase_Ledger.Flush();
    if (m_HI_Unsaved) Write_HI(m_HI_Start, m_HI_End);
    Save_Mark mark;
    // This one number goes both into the file and to On_Saved, so the ledger is told of exactly
    // the purchases that the file covers.
    mark.purchase = g_Purchase_Ledger.Credited_Through();
    mark.daily_bonus = m_Daily_Bonus_Mark;
    int32_t stars = 0;
    for (const Save_Map_Info& m : m_Map) stars += m.m_Rank;
    // What is on disk after a stop is this or the last save before it: the two lines say which.
    eng::log(
        "===>> root.txt : saving stage %d, jewels %d, items %d %d %d %d %d %d %d, stars %d, purchases to %u, "
        "daily bonus %u",
        m_Stage, Get_Jewel(), m_Item_Color_Count, m_Item_Move_Count, m_Item_Special_Count, m_Item_Hammer_Count,
        m_Item_Hammer_Cross_Count, m_Item_Hammer_Color_Count, m_Item_Tong_Count, stars, mark.purchase, mark.daily_bonus);
    // When the write fails, neither the ledger nor the daily bonus is confirmed, so both stay open
    // for a later save.
    if (Kept_File_Write(kRootFile, w, mark, 2)) {
        eng::log("===>> root.txt : saved");
        g_Purchase_Ledger.On_Saved(mark.purchase);
        // The day's bonus is taken now that the save holding it is on disk.
        if (m_Daily_Bonus_To_Write) Write_Daily_Bonus_File();
    }
    // Nothing goes to an account whose own copy has not been compared with this one: it may be
    // newer, or hold purchases.
    if (IsFaceBook() && !m_Compared) {
        eng::logOnce("info-save-held", "===>> Save : kept on the device until the backend copy is compared");
        return;
    }
    // Reached whether or not the file could be written: the push takes its values from memory, not
    // from disk.
    Push_Save();
}

// Splits the stage map into two flat arrays, the form gsSaveJNI takes, and sends the jewels
// unmasked. m_Coupon_Day and m_Gift_Code_Saved travel as its two texts. The arrays can live on the
// stack because their values are copied into the call's arguments.
void Info::Push_Save() const {
    int32_t ranks[STAGE_COUNT];
    int32_t scores[STAGE_COUNT];
    for (int i = 0; i < STAGE_COUNT; ++i) {
        ranks[i] = m_Map[i].m_Rank;
        scores[i] = m_Map[i].m_Score;
    }
    gsSaveJNI(m_Stage, m_Item_Color_Count, m_Item_Move_Count, m_Item_Special_Count, m_Item_Hammer_Count,
              m_Item_Hammer_Cross_Count, m_Item_Hammer_Color_Count, m_Item_Tong_Count, Get_Jewel(), m_Heart, m_Coupon_Day,
              m_Gift_Code_Saved, ranks, scores);
}

// Clears the progress position, the jewels and the last result in memory only. Stars and scores in
// the map, hearts and items stay, and nothing is written until the next Save.
void Info::Reset() {
    m_Stage = 0;
    Set_Jewel(0);
    m_Stage_Select = 0;
    m_Rank_Last = 0;
    m_Score_Last = 0;
}

// Forgets the result of the last play but leaves the progress alone.
void Info::Reset_Stage() {
    m_Result_Last = 0;
    m_Rank_Last = 0;
    m_Score_Last = 0;
}

void Info::Exit() {}

// Reads the file on every call and makes a new id when none is usable. The pointer leads into this
// object, so it is good only as long as the object is, and a later call may rewrite the text
// behind it. If no id can be created, m_UUID keeps what it held before.
const char* Info::Get_UUID() {
    std::vector<uint8_t> data;
    if (Save_File_Read(kIdFile, UUID_SIZE, data)) {
        if (Is_Device_Id(data)) {
            std::memcpy(m_UUID, data.data(), 12);
            // Only the first twelve characters were checked, so the end of the text is set here
            // and not taken from the file.
            m_UUID[12] = 0;
            eng::log("===>> UUID : %zu characters", strnlen(m_UUID, sizeof m_UUID));
            return m_UUID;
        }
        // A file of the wrong size has already had its line.
        if (data.size() == UUID_SIZE) eng::log("===>> id.txt : not a device id, making a new one");
    }
    // Room for the 36 characters of a UUID in text form and its terminator.
    char text[37] = {0};
    if (M_Create_UUID(text)) {
        m_UUID[12] = 0;
        const size_t len = std::strlen(text);
        for (int i = 0; i < 12 && len >= 12; ++i) {
            // Takes the last twelve characters, which in a 36-character UUID are the group after
            // the final dash: "...-a1b2c3d4e5f6" becomes "A1B2C3D4E5F6". The length test in the
            // loop keeps the index from going below zero.
            m_UUID[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[len - 12 + i])));
        }
        Byte_Writer w;
        w.Bytes(m_UUID, UUID_SIZE);
        Save_File_Write(kIdFile, w);
    }
    eng::log("===>> UUID : %zu characters", strnlen(m_UUID, sizeof m_UUID));
    return m_UUID;
}

// m_Jewel holds the masked count, so other code should go through this pair. XOR with the same
// mask undoes itself: with the default, 50 is kept as 104 and Get_Jewel returns 50. The mask has
// to be the same for both calls.
void Info::Set_Jewel(int32_t jewels) { m_Jewel = jewels ^ Get_Game_Settings().Jewel_Mask; }

int32_t Info::Get_Jewel() const { return m_Jewel ^ Get_Game_Settings().Jewel_Mask; }

uint8_t Info::Get_Map_Rank(uint16_t stage) const { return stage < STAGE_COUNT ? m_Map[stage].m_Rank : 0; }

void Info::Set_Map_Rank(uint16_t stage, uint8_t rank) {
    // The rank is stored unchecked, but Root_In_Range refuses a file with more than 3 stars, so
    // callers have to stay within 0..3.
    if (stage < STAGE_COUNT) m_Map[stage].m_Rank = rank;
}

uint16_t Info::Get_Map_Move_Count(uint16_t stage) const { return stage < STAGE_COUNT ? m_Map[stage].m_Move_Count : 0; }

void Info::Set_Map_Move_Count(uint16_t stage, uint16_t moves) {
    if (stage < STAGE_COUNT) m_Map[stage].m_Move_Count = moves;
}

int32_t Info::Get_Map_Score(uint16_t stage) const { return stage < STAGE_COUNT ? m_Map[stage].m_Score : 0; }

void Info::Set_Map_Score(uint16_t stage, int32_t score) {
    // A negative score would likewise make the next saved file count as damaged.
    if (stage < STAGE_COUNT) m_Map[stage].m_Score = score;
}

// The pointer leads into m_Map itself, so writes through it change the saved state. Callers have
// to test for null when the stage may be out of range.
Save_Map_Info* Info::Get_SAVE_MAP_INFO(int32_t stage) { return stage >= 0 && stage < STAGE_COUNT ? &m_Map[stage] : nullptr; }

int32_t Info::Get_Star_CHAR(int32_t chapter) const {
    int32_t total = 0;
    // A chapter is 60 stages: chapter 1 covers 60..119. The 64-bit product cannot overflow for any
    // chapter, and stages outside the map add nothing, so an unknown chapter gives 0.
    const int64_t first = static_cast<int64_t>(chapter) * 60;
    for (int64_t s = first; s < first + 60; ++s) {
        if (s >= 0 && s < STAGE_COUNT) total += m_Map[s].m_Rank;
    }
    return total;
}

int32_t Info::Get_Star_Total() const {
    // Counts only the stages before the current one, so m_Stage = 3 adds up stages 0, 1 and 2. The
    // limits keep the loop inside the map whatever m_Stage holds.
    const int32_t last = m_Stage < 0 ? 0 : (m_Stage > STAGE_COUNT ? STAGE_COUNT : m_Stage);
    int32_t total = 0;
    for (int32_t s = 0; s < last; ++s) total += m_Map[s].m_Rank;
    return total;
}

// The upper bounds are inclusive: stage 100 still has the first colour, 101 the second, and from
// 401 on the last one applies.
eng::Color3 Info::Get_BG_Color3() const {
    if (m_Stage <= 100) return eng::Color3(197, 217, 148);
    if (m_Stage <= 200) return eng::Color3(208, 227, 227);
    if (m_Stage <= 300) return eng::Color3(206, 207, 230);
    if (m_Stage <= 400) return eng::Color3(228, 200, 202);
    return eng::Color3(223, 186, 186);
}

// The same colour, with alpha 255 for fully opaque.
eng::Color4 Info::Get_BG_Color4() const { return eng::Color4(Get_BG_Color3(), 255); }
