// Info: the side save files, the heart clock file and the daily checks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Byte_Codec.h"
#include "Info.h"
#include "Save_File.h"
#include "Text_Copy.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
const char kEventFile[] = "Event.txt";
const char kBonusFlagsFile[] = "Bonus";
const char kGiftFile[] = "FT.txt";
const char kCouponFile[] = "CP.txt";
const char kHIFile[] = "HI.txt";
const char kHelpFile[] = "Help.txt";
const char kHeartFile[] = "HR.txt";
const char kDayFile[] = "Day.txt";
const char kDailyBonusFile[] = "Bonus.txt";

// Load_Event clamps a stage from the file into 0 to 5, so a stored 9 becomes 5 and a stored -2
// becomes 0.
constexpr int kEventStageMax = 5;
constexpr int kDailyBonusDays = 7;

// Help numbers that have a flag, in flag order; flags 13 to 16 have none.
const int32_t kHelpNumbers[13] = {0, 1, 2, 3, 4, 5, 6, 10, 13, 18, 25, 50, 75};

// The place of the number in the list is the index into m_Help: help 6 gives 6, help 10 gives 7,
// help 75 gives 12. A number not in the list gives -1, which callers must test before indexing.
int Help_Flag(int32_t help) {
    for (int i = 0; i < 13; ++i) {
        if (kHelpNumbers[i] == help) return i;
    }
    return -1;
}

int64_t Now() { return eng::rt().clock().seconds(); }

// Wall-clock seconds in the files' 32-bit fields.
int32_t To_File_Seconds(int64_t s) {
    // Times outside the 32-bit range stick at its nearest end; a plain cast could turn a far
    // future time into a past one.
    if (s > INT32_MAX) return INT32_MAX;
    if (s < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(s);
}

// A day is new against the stored date by this rule; a clock set back makes no day new.
bool Is_New_Day(const eng::LocalDate& today, int32_t ys, int32_t ms, int32_t ds) {
    // The three cases cover a later day, month and year in turn. From 31 March to 1 April the day
    // test fails (1 is not above 31) but the month test holds; from 31 December to 1 January only
    // the year test does. The same date is not new.
    return (today.year >= ys && today.month >= ms && today.day > ds) || (today.year >= ys && today.month > ms) || today.year > ys;
}

void Write_Code(const char* file, const char* code, size_t size) {
    Byte_Writer w;
    w.Text(code, size);
    Save_File_Write(file, w);
}

// Reads a 16-byte code field; a field without a NUL keeps its first 15 bytes.
bool Read_Code(const char* file, char* code, size_t size) {
    std::vector<uint8_t> data;
    if (!Save_File_Read(file, size, data)) return false;
    // An empty file leaves the code in memory as it was and still counts as read, so the caller
    // does not write the file again.
    if (!data.empty()) Copy_Text(code, size, reinterpret_cast<const char*>(data.data()), data.size());
    return true;
}

bool Read_Flags(const char* file, uint8_t* flags, size_t count) {
    std::vector<uint8_t> data;
    if (!Save_File_Read(file, count, data)) return false;
    int bad = 0;
    // A file shorter than the array sets only the flags it holds; the others keep their values.
    // One flag is written per byte read, so Save_File_Read must hand back at most `count` bytes.
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] > 1) ++bad;
        // Any nonzero byte counts as set, so memory holds only 0 or 1 after a load.
        flags[i] = data[i] ? 1 : 0;
    }
    if (bad) eng::log("===>> %s : %d flags out of range", file, bad);
    return true;
}

void Write_Flags(const char* file, const uint8_t* flags, size_t count) {
    Byte_Writer w;
    w.Bytes(flags, count);
    Save_File_Write(file, w);
}
}  // namespace

// ---- "Event.txt" ----

void Info::Load_Event() {
    std::vector<uint8_t> data;
    if (!Save_File_Read(kEventFile, 12, data)) {
        // Without a readable file the values now in memory become its first contents.
        Save_Event();
        return;
    }
    Byte_Reader r(data);
    uint32_t num = 0;
    int32_t stage = 0, wins = 0;
    // Each field is applied only if the file is long enough to hold it; a short file leaves the
    // later members unchanged.
    const bool haveNum = r.U32(num);
    int bad = 0;
    if (r.I32(stage)) {
        if (stage < 0 || stage > kEventStageMax) {
            ++bad;
            stage = stage < 0 ? 0 : kEventStageMax;
        }
        m_Event_Stage = stage;
    }
    if (r.I32(wins)) {
        if (wins < 0) {
            ++bad;
            wins = 0;
        }
        m_Event_Win_Count = wins;
    }
    if (bad) eng::log("===>> Event.txt : %d values out of range, clamped", bad);
    // The stored stage belongs to the event number beside it. With event 7, stage 3 on file and
    // m_Event_Num 8, the stage restarts at 0 while the win count stays. m_Event_Num must therefore
    // be set before this load.
    if (haveNum && num != m_Event_Num) m_Event_Stage = 0;
}

void Info::Save_Event() {
    Byte_Writer w;
    w.U32(m_Event_Num);
    w.I32(m_Event_Stage);
    w.I32(m_Event_Win_Count);
    Save_File_Write(kEventFile, w);
}

// ---- "Bonus": one-time gifts ----

void Info::Load_Bonus() {
    if (!Read_Flags(kBonusFlagsFile, m_CHK_Bonus_Item, sizeof m_CHK_Bonus_Item)) Save_Bonus();
}

void Info::Save_Bonus() { Write_Flags(kBonusFlagsFile, m_CHK_Bonus_Item, sizeof m_CHK_Bonus_Item); }

// ---- "FT.txt" and "CP.txt": codes already used ----

void Info::Load_Gift() {
    if (!Read_Code(kGiftFile, m_Gift_Code_Saved, sizeof m_Gift_Code_Saved)) {
        Write_Code(kGiftFile, m_Gift_Code_Saved, sizeof m_Gift_Code_Saved);
    }
}

// The entered code replaces the saved one in memory as well as on disk, so CHK_Gift reports it as
// used at once. Only the latest code is kept.
void Info::Save_Gift() {
    Copy_Text(m_Gift_Code_Saved, sizeof m_Gift_Code_Saved, m_Gift_Code, sizeof m_Gift_Code);
    Write_Code(kGiftFile, m_Gift_Code_Saved, sizeof m_Gift_Code_Saved);
}

bool Info::CHK_Gift() const { return std::strncmp(m_Gift_Code, m_Gift_Code_Saved, CODE_SIZE) == 0; }

void Info::Load_Coupon() {
    if (!Read_Code(kCouponFile, m_Coupon_Saved, sizeof m_Coupon_Saved)) {
        Write_Code(kCouponFile, m_Coupon_Saved, sizeof m_Coupon_Saved);
    }
}

void Info::Save_Coupon() {
    Copy_Text(m_Coupon_Saved, sizeof m_Coupon_Saved, m_Coupon_Code, sizeof m_Coupon_Code);
    Write_Code(kCouponFile, m_Coupon_Saved, sizeof m_Coupon_Saved);
}

bool Info::CHK_Coupon() const { return std::strncmp(m_Coupon_Code, m_Coupon_Saved, CODE_SIZE) == 0; }

// ---- "HI.txt": unlimited hearts ----

float Info::Load_HI() {
    // Cleared first, so a failed read, a period that is over and one that has not begun all return
    // 0.
    m_Heart_Infinity_Time = 0;
    std::vector<uint8_t> data;
    const Kept_Source from = Kept_File_Read(kHIFile, 8, nullptr, data);
    if (from == Kept_Source::Current || from == Kept_Source::Previous) {
        Byte_Reader r(data);
        int32_t start = 0, end = 0;
        const int64_t now = Now();
        r.I32(start);
        r.I32(end);
        // No period the game gives runs longer; a longer one on file is cut to it.
        if (static_cast<int64_t>(end) - start > HEART_INFINITY_MAX) {
            eng::logOnce("HI.txt:long", "===>> HI.txt : a period longer than any the game gives, cut to its length");
            // The cast cannot overflow: this sum is below the old end, which was itself a 32-bit
            // value.
            end = static_cast<int32_t>(static_cast<int64_t>(start) + HEART_INFINITY_MAX);
        }
        // A clock standing before the start gets nothing, just as one past the end does. At the
        // last second the period still matches but 0 seconds remain.
        if (start <= now && now <= end) m_Heart_Infinity_Time = static_cast<float>(end - now);
    }
    return m_Heart_Infinity_Time;
}

float Info::Save_HI(int32_t seconds) { return Save_HI_Paid(Now(), seconds); }

float Info::Save_HI_Paid(int64_t paidAt, int32_t seconds) {
    // Refreshes the remaining time from the file, because the running period is compared with the
    // new one below.
    Load_HI();
    if (seconds < 0) seconds = 0;
    if (seconds > HEART_INFINITY_MAX) seconds = HEART_INFINITY_MAX;
    const int64_t now = Now();
    // A new period never ends before the running one; one paid in the future (a clock set back
    // since) runs from now.
    int64_t end = std::min(paidAt, now) + seconds;
    // Periods do not add up; the later end wins. With 600 s still running, 1000 s paid 100 s ago
    // leave 900 s, while 500 s paid 100 s ago leave the running 600 s.
    const int64_t running = now + static_cast<int64_t>(m_Heart_Infinity_Time);
    if (running > end) end = running;
    // The paid period has already run out and no other is running, so the file is left alone.
    if (end <= now) return m_Heart_Infinity_Time;
    m_Heart_Infinity_Time = static_cast<float>(end - now);
    // The start is written as now, not as the time of payment, so the stored period is just what
    // remains and Load_HI accepts it at once.
    Write_HI(To_File_Seconds(now), To_File_Seconds(end));
    return m_Heart_Infinity_Time;
}

void Info::Write_HI(int32_t start, int32_t end) {
    Byte_Writer w;
    w.I32(start);
    w.I32(end);
    // After a failed write the flag stays set, with the period that missed the file kept in the
    // two members below.
    m_HI_Unsaved = !Kept_File_Write(kHIFile, w);
    m_HI_Start = start;
    m_HI_End = end;
}

// ---- "Help.txt" ----

void Info::Load_Help() {
    if (!Read_Flags(kHelpFile, m_Help, sizeof m_Help)) Save_Help();
}

void Info::Save_Help() { Write_Flags(kHelpFile, m_Help, sizeof m_Help); }

// Changes memory only; Save_Help puts it on disk. Numbers without a flag are ignored.
void Info::Set_Help(int32_t help, uint8_t on) {
    int flag = Help_Flag(help);
    if (flag >= 0) m_Help[flag] = on;
}

uint8_t Info::Get_Help(int32_t help) const {
    int flag = Help_Flag(help);
    // A help number without a flag reads as 1, the same as one already switched on.
    return flag >= 0 ? m_Help[flag] : 1;
}

// ---- "HR.txt": the heart refill clock ----

void Info::Save_Heart(long offsetSeconds) {
    // The record is 6 bytes, a 16-bit zero and then the 32-bit start; Load_Heart must read the
    // same order and sizes. A negative offset puts the start in the past.
    Byte_Writer w;
    w.I16(0);
    w.I32(To_File_Seconds(Now() + offsetSeconds));
    Save_File_Write(kHeartFile, w);
}

long Info::Load_Heart() {
    std::vector<uint8_t> data;
    if (!Save_File_Read(kHeartFile, 6, data)) return 0;
    Byte_Reader r(data);
    int16_t zero = 0;
    int32_t start = 0;
    // A short file gives 0, the same result as a missing one.
    if (!r.I16(zero) || !r.I32(start)) return 0;
    const int64_t now = Now();
    if (start > now) {
        // The device clock went back: the running period starts now, no heart is lost.
        eng::log("===>> HR.txt : refill start %lld s in the future, counting from now", static_cast<long long>(start - now));
        return static_cast<long>(now);
    }
    return static_cast<long>(start);
}

// ---- "Day.txt": once-a-day prompts ----

void Info::Get_Daily_CHK() {
    const eng::LocalDate today = eng::rt().clock().localDate(Now());
    std::vector<uint8_t> data;
    // Three dates of three 32-bit fields make the 36 bytes. They must be read before the write
    // below replaces them all with today.
    const bool exists = Save_File_Read(kDayFile, 36, data);
    int32_t stored[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    Byte_Reader r(data);
    for (int32_t& v : stored) {
        // Dates cut off by a short file stay 0-0-0, which today counts as new against.
        if (!r.I32(v)) break;
    }

    Byte_Writer w;
    for (int i = 0; i < 3; ++i) {
        w.I32(today.year);
        w.I32(today.month);
        w.I32(today.day);
    }
    Save_File_Write(kDayFile, w);

    static const char* const kNames[3] = {"Event", "Package", "Friend"};
    for (int i = 0; i < 3; ++i) {
        const bool fresh = !exists || Is_New_Day(today, stored[i * 3], stored[i * 3 + 1], stored[i * 3 + 2]);
        // A flag is only raised here, never lowered: one raised earlier waits until its Get_Daily_
        // method takes it.
        if (fresh) m_Daily[i] = 1;
        eng::log("===>> Daily %s : %s", kNames[i], fresh ? "first visit today" : "visited today");
    }
}

// Reading clears the flag, so a raised prompt is reported once. The two methods below work the
// same way.
bool Info::Get_Daily_Event() {
    bool on = m_Daily[0] == 1;
    m_Daily[0] = 0;
    return on;
}

bool Info::Get_Daily_Package() {
    bool on = m_Daily[1] == 1;
    m_Daily[1] = 0;
    return on;
}

bool Info::Get_Daily_Friend() {
    bool on = m_Daily[2] == 1;
    m_Daily[2] = 0;
    return on;
}

// ---- "Bonus.txt": the daily bonus ----

namespace {
// Packs a date into one decimal number: 5 March 2024 gives 20240305. A part that does not fit its
// digits gives 0. Write_Daily_Bonus_File takes the number apart again.
uint32_t Day_Key(int32_t y, int32_t m, int32_t d) {
    if (y < 0 || y > 9999 || m < 0 || m > 99 || d < 0 || d > 99) return 0;
    return static_cast<uint32_t>(y * 10000 + m * 100 + d);
}

void Write_Bonus_Day(int32_t y, int32_t m, int32_t d, uint8_t counter) {
    Byte_Writer w;
    w.I32(y);
    w.I32(m);
    w.I32(d);
    w.U8(counter);
    Save_File_Write(kDailyBonusFile, w);
}
}  // namespace

// Decides by the server time, and does nothing until there is one. A bonus that is due is only
// offered in m_Daily_Bonus; Take_Daily_Bonus then marks it as taken, and Write_Daily_Bonus_File
// records it on disk.
void Info::CHK_Daily_Bonus() {
    if (m_Server_Time <= 0) return;
    const eng::LocalDate today = eng::rt().clock().localDate(m_Server_Time);
    eng::log("===>> Server Time : %04d-%02d-%02d %02d:%02d:%02d", today.year, today.month, today.day, today.hour, today.minute,
             today.second);
    const uint32_t todayKey = Day_Key(today.year, today.month, today.day);

    std::vector<uint8_t> data;
    const bool exists = Save_File_Read(kDailyBonusFile, 13, data);
    Byte_Reader r(data);
    int32_t ys = 0, ms = 0, ds = 0;
    uint8_t stored = 0;
    // The counter is read only after a complete date; a file cut short leaves it 0.
    if (r.I32(ys) && r.I32(ms) && r.I32(ds)) r.U8(stored);
    if (stored > kDailyBonusDays) eng::log("===>> Bonus.txt : counter %d out of range", stored);
    // The counter moves on at every check, whatever the day; a first visit starts at 1.
    int counter = exists ? stored + 1 : 1;
    // After day 7 the cycle restarts: a stored 3 gives 4, a stored 7 gives 8 and so 1. The sum is
    // an int, so a stored 255 gives 256 and also ends at 1.
    if (counter > kDailyBonusDays) counter = 1;

    const bool due = !exists || Is_New_Day(today, ys, ms, ds);
    if (due && m_Daily_Bonus_Mark == todayKey) {
        // The save already holds today's reward; only "Bonus.txt" missed it.
        eng::log("===>> Daily Bonus : day %d was taken, Bonus.txt written again", counter);
    } else if (due) {
        // Not taken until its reward is credited and saved: "Bonus.txt" is written then.
        m_Daily_Bonus = static_cast<uint8_t>(counter);
        m_Daily_Bonus_Today = todayKey;
        eng::log("===>> Daily Bonus : %s, day %d", exists ? "a new day" : "first visit", counter);
        return;
    }
    // Reached when the day is not new or its reward is already marked, so nothing is on offer.
    m_Daily_Bonus = 0;
    Write_Bonus_Day(today.year, today.month, today.day, static_cast<uint8_t>(counter));
}

void Info::Take_Daily_Bonus() {
    // With no bonus on offer the mark and the counter stay untouched, so a second call changes
    // nothing.
    if (m_Daily_Bonus == 0) return;
    m_Daily_Bonus_To_Write = m_Daily_Bonus;
    // The mark is what a later CHK_Daily_Bonus compares with today, so the reward is not offered
    // again even if the file was never written.
    m_Daily_Bonus_Mark = m_Daily_Bonus_Today;
    m_Daily_Bonus = 0;
}

// Call it after Take_Daily_Bonus, which sets both the mark and the counter used here. The mark
// 20240305 splits into 2024, 3 and 5.
void Info::Write_Daily_Bonus_File() {
    const uint32_t key = m_Daily_Bonus_Mark;
    Write_Bonus_Day(static_cast<int32_t>(key / 10000), static_cast<int32_t>(key / 100 % 100), static_cast<int32_t>(key % 100),
                    m_Daily_Bonus_To_Write);
    m_Daily_Bonus_To_Write = 0;
}
