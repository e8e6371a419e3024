// The side save files, the heart clock file and the daily checks.
#include <functional>
#include <string>

#include "Core_Test.h"
#include "engine/files.h"

namespace test {
namespace {

using std::string;

// Seconds since 1970 of a UTC date and time.
int64_t Epoch(int y, int m, int d, int hh = 12, int mm = 0) {
    // Years are counted from March, so that a leap day is the last day of its year; January 2024
    // belongs to 2023 here.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted by 399 to round down:
    // year -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March, with the varying month lengths folded into the 153 / 5 step: 1 April
    // gives (153 + 2) / 5 + 0 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 1 March of year 0 to 1
    // January 1970, so that date comes out as 0.
    return (era * 146097 + doe - 719468) * 86400 + hh * 3600 + mm * 60;
}

// A stored date is three 32-bit integers, year first, low byte first: 12 bytes in all.
string Date_Bytes(int y, int m, int d) { return LE32(y) + LE32(m) + LE32(d); }

// Adds nothing to Core_Test but a suite name; the daily bonus fixture further down builds on it.
class Side_Files : public Core_Test {};

// ---- layouts: hand-written bytes in, the same bytes out ----

TEST_F(Side_Files, EventFile) {
    // The explicit length matters: without it the string would end at the first zero byte. The
    // three integers are the event number, the stage and the win count.
    Write("Event.txt", string("\x00\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00", 12));
    g_Info.Load_Event();
    EXPECT_EQ(g_Info.Get_Event_Stage(), 3);
    EXPECT_EQ(g_Info.Get_Event_Win_Count(), 2);
    g_Info.Set_Event_Stage(4);
    // 258 is 0x102 and needs two bytes, so the expected 02 01 also fixes the byte order.
    g_Info.Set_Event_Win_Count(258);
    g_Info.Save_Event();
    EXPECT_EQ(Read("Event.txt"), string("\x00\x00\x00\x00\x04\x00\x00\x00\x02\x01\x00\x00", 12));
}

TEST_F(Side_Files, EventFileOfAnotherEventNumberRestartsTheChain) {
    // The file carries event number 7 instead of 0: the stage goes back to 0 while the win count
    // of 2 is kept.
    Write("Event.txt", string("\x07\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00", 12));
    g_Info.Load_Event();
    EXPECT_EQ(g_Info.Get_Event_Stage(), 0);
    EXPECT_EQ(g_Info.Get_Event_Win_Count(), 2);
}

TEST_F(Side_Files, GiftFlagsFile) {
    // One byte per flag, in the order of the getters below; saving has to keep this order.
    Write("Bonus", string("\x01\x00\x01\x00\x00\x01\x00", 7));
    g_Info.Load_Bonus();
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Color(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Move(), 0);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Special(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Hammer(), 0);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Hammer_Cross(), 0);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Hammer_Color(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Tong(), 0);
    g_Info.Set_CHK_Bonus_Item_Tong(1);
    g_Info.Set_CHK_Bonus_Item_Color(0);
    g_Info.Save_Bonus();
    EXPECT_EQ(Read("Bonus"), string("\x00\x00\x01\x00\x00\x01\x01", 7));
}

TEST_F(Side_Files, GiftCodeFile) {
    Write("FT.txt", string("GIFT2024\0\0\0\0\0\0\0\0", 16));
    g_Info.Load_Gift();
    EXPECT_STREQ(g_Info.Get_Gift_Code(), "GIFT2024");
    // The server reply brings the current gift code. CHK_Gift tells whether it equals the code on
    // file, and Save_Gift makes the current one the stored one.
    g_Info.GameSparks(0, "", "", 0, 0, 0, 0, 0, 0, 0, "GIFT2024", 1, 5, 0, 0, 0);
    EXPECT_TRUE(g_Info.CHK_Gift());
    g_Info.GameSparks(0, "", "", 0, 0, 0, 0, 0, 0, 0, "SPRING", 1, 5, 0, 0, 0);
    EXPECT_FALSE(g_Info.CHK_Gift());
    g_Info.Save_Gift();
    EXPECT_TRUE(g_Info.CHK_Gift());
    EXPECT_EQ(Read("FT.txt"), string("SPRING\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST_F(Side_Files, CouponCodeFile) {
    Write("CP.txt", string("ABCDEFGHIJKLMNOP", 16));  // no NUL: the first 15 bytes count
    g_Info.Load_Coupon();
    EXPECT_FALSE(g_Info.CHK_Coupon());
    g_Info.Save_Coupon();
    EXPECT_TRUE(g_Info.CHK_Coupon());
    // The code written is NONE rather than the letters just loaded, padded with zero bytes to the
    // fixed 16.
    EXPECT_EQ(Read("CP.txt"), string("NONE\0\0\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST_F(Side_Files, UnlimitedHeartsFile) {
    clock().setSeconds(1700000000);
    // Two 32-bit times, start and end of the period; Load_HI returns the seconds left until the
    // end.
    Write("HI.txt", string("\x00\xf1\x53\x65\x58\x0c\x54\x65", 8));  // 1700000000 .. 1700007000
    EXPECT_FLOAT_EQ(g_Info.Load_HI(), 7000.0f);
    EXPECT_TRUE(g_Info.Is_HI());
    clock().setSeconds(1700001000);
    g_Info.Save_HI(3600);
    // The running period (6000 s left) is longer than the new one and stays.
    EXPECT_FLOAT_EQ(g_Info.Get_Heart_Infinity_Time(), 6000.0f);
    // The start moves to the time of the save, but the end stays, as now + 3600 would come before
    // it.
    EXPECT_EQ(Read("HI.txt"), LE32(1700001000) + LE32(1700007000));
}

// No period the game sells or gives is longer than two hours: one on file that is, is cut to
// two hours from its start.
TEST_F(Side_Files, APeriodLongerThanAnyTheGameGivesIsCut) {
    const int64_t now = 1700000000;
    // The cut end is start + 7200. For a start 100 s ago that leaves 7100 s; for one 7300 s ago it
    // passed 100 s ago, so nothing is left.
    const struct {
        int64_t start, end;
        float left;
    } cases[] = {
        {0, 2147483647, 0},  // unlimited hearts until 2038
        {now - 100, now + 10000, 7100},
        {now - 100, now + 7100, 7100},  // two hours exactly
        {now - 7300, now + 100000, 0},
    };
    for (const auto& c : cases) {
        // A folder for each case, so that what one case leaves on disk does not reach the next.
        Case_Folder dir(writable());
        clock().setSeconds(now);
        ASSERT_TRUE(Write_File(dir.file("HI.txt"), LE32(static_cast<uint32_t>(c.start)) + LE32(static_cast<uint32_t>(c.end))));
        EXPECT_FLOAT_EQ(g_Info.Load_HI(), c.left) << c.start << ".." << c.end;
    }
    EXPECT_FLOAT_EQ(g_Info.Save_HI(100000), 7200.0f) << "nor is a longer one given";
}

TEST_F(Side_Files, HelpFile) {
    string bytes(17, '\0');
    // Flags are stored by position, not by help number: byte 7 belongs to number 10 and byte 12 to
    // number 75. Byte 16 has no number in these tests and must survive the save unchanged.
    bytes[7] = 1;
    bytes[16] = 1;
    Write("Help.txt", bytes);
    g_Info.Load_Help();
    EXPECT_EQ(g_Info.Get_Help(10), 1);
    EXPECT_EQ(g_Info.Get_Help(13), 0);
    g_Info.Set_Help(75, 1);
    g_Info.Save_Help();
    bytes[12] = 1;
    EXPECT_EQ(Read("Help.txt"), bytes);
}

TEST_F(Side_Files, HeartClockFileIsSixBytes) {
    clock().setSeconds(1700000000);
    // The argument is an offset in seconds from now, here 200 s in the past.
    g_Info.Save_Heart(-200);
    // Two zero bytes come first, then the time as a 32-bit integer, low byte first.
    EXPECT_EQ(Read("HR.txt"), string("\x00\x00\x38\xf0\x53\x65", 6));  // 1699999800
    EXPECT_EQ(g_Info.Load_Heart(), 1699999800L);
    Write("HR.txt", string("\x00\x00\x00\xf1\x53\x65", 6));
    EXPECT_EQ(g_Info.Load_Heart(), 1700000000L);
}

TEST_F(Side_Files, DayFile) {
    clock().setSeconds(Epoch(2024, 3, 6));
    // The dates belong to the event, package and friend prompts, in that order. Today is 6 March,
    // so the package prompt alone is not due.
    Write("Day.txt", Date_Bytes(2024, 3, 5) + Date_Bytes(2024, 3, 6) + Date_Bytes(2023, 12, 31));
    g_Info.Get_Daily_CHK();
    EXPECT_TRUE(g_Info.Get_Daily_Event());
    EXPECT_FALSE(g_Info.Get_Daily_Package());
    EXPECT_TRUE(g_Info.Get_Daily_Friend());
    const string today = string("\xe8\x07\x00\x00\x03\x00\x00\x00\x06\x00\x00\x00", 12);
    // The check writes today's date into all three places, whether or not the prompt was due.
    EXPECT_EQ(Read("Day.txt"), today + today + today);
}

TEST_F(Side_Files, DailyBonusFile) {
    // The 12-byte date of the last bonus is followed by a one-byte counter. This is a different
    // file from Bonus, which holds the gift flags.
    const string before = string("\xe8\x07\x00\x00\x03\x00\x00\x00\x05\x00\x00\x00\x07", 13);  // 2024-03-05, 7
    Write("Bonus.txt", before);
    // The server time in the first argument triggers the bonus check. The stored counter is 7, and
    // after 7 comes 1.
    g_Info.GameSparks(static_cast<int32_t>(Epoch(2024, 3, 6)), "", "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 1);
    EXPECT_EQ(Read("Bonus.txt"), before) << "not taken yet";
    g_Info.Take_Daily_Bonus();
    g_Info.Save();
    EXPECT_EQ(Read("Bonus.txt"), string("\xe8\x07\x00\x00\x03\x00\x00\x00\x06\x00\x00\x00\x01", 13));
}

// ---- daily prompts ----

TEST_F(Side_Files, NewDayRule) {
    // A prompt is due when the stored date lies before today, compared as a whole date: 31
    // December 2023 is before 1 January 2024 although its month and day are larger. A stored date
    // after today makes nothing due.
    const struct {
        int stored[3];
        int today[3];
        bool fresh;
    } cases[] = {
        {{2023, 12, 31}, {2024, 1, 1}, true},                                        // year end
        {{2024, 2, 28}, {2024, 2, 28}, false},                                       // same day
        {{2024, 2, 28}, {2024, 2, 29}, true},  {{2024, 1, 31}, {2024, 2, 1}, true},  // month end
        {{2024, 5, 10}, {2024, 4, 20}, false},                                       // clock set back
        {{2025, 1, 5}, {2024, 12, 30}, false},                                       // set back across a year
        {{2024, 3, 31}, {2024, 4, 1}, true},   {{0, 13, 0}, {2024, 4, 1}, true},     // garbage stored date
    };
    for (const auto& c : cases) {
        clock().setSeconds(Epoch(c.today[0], c.today[1], c.today[2]));
        const string stored = Date_Bytes(c.stored[0], c.stored[1], c.stored[2]);
        // The same date for all three prompts, so one expected value per case covers them all.
        Write("Day.txt", stored + stored + stored);
        g_Info.Get_Daily_CHK();
        EXPECT_EQ(g_Info.Get_Daily_Event(), c.fresh) << c.stored[0] << "-" << c.stored[1] << "-" << c.stored[2];
        EXPECT_EQ(g_Info.Get_Daily_Package(), c.fresh);
        EXPECT_EQ(g_Info.Get_Daily_Friend(), c.fresh);
    }
}

TEST_F(Side_Files, FirstLaunchSetsEveryPromptOnceForTheRun) {
    g_Info.Get_Daily_CHK();
    // Three dates of 12 bytes each.
    EXPECT_EQ(Read("Day.txt").size(), 36u);
    EXPECT_TRUE(g_Info.Get_Daily_Event());
    // Reading a prompt clears it, so the second call answers false.
    EXPECT_FALSE(g_Info.Get_Daily_Event());
    EXPECT_TRUE(g_Info.Get_Daily_Package());
    EXPECT_TRUE(g_Info.Get_Daily_Friend());
    // A second launch the same day sets nothing.
    g_Info.Get_Daily_CHK();
    EXPECT_FALSE(g_Info.Get_Daily_Event());
    EXPECT_FALSE(g_Info.Get_Daily_Friend());
}

TEST_F(Side_Files, DailyDatesUseTheLocalTimeZone) {
    clock().setUtcOffsetMinutes(9 * 60);
    // 20:00 UTC plus nine hours is 05:00 the next day, so a date taken in UTC would be 5 March.
    clock().setSeconds(Epoch(2024, 3, 5, 20));  // 2024-03-06 05:00 local
    g_Info.Get_Daily_CHK();
    EXPECT_EQ(Read("Day.txt").substr(0, 12), Date_Bytes(2024, 3, 6));
}

// ---- daily bonus ----

class Daily_Bonus : public Side_Files {
protected:
    // Runs the bonus check as a server reply at noon UTC on the given day would. The other
    // arguments are empty, as the daily bonus needs just the time.
    void Check(int y, int m, int d) {
        g_Info.GameSparks(static_cast<int32_t>(Epoch(y, m, d)), "", "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0);
    }
    // The player takes the day's bonus: credited, then saved.
    void Take() {
        // The order matters: Take_Daily_Bonus changes the state in memory, and Save is what puts
        // it on disk.
        g_Info.Take_Daily_Bonus();
        g_Info.Save();
    }
    // Reads the last byte of the file, or gives -1 when the size is not exactly 13. The cast keeps
    // values above 127 positive where char is signed.
    int Counter() const {
        const string b = Read("Bonus.txt");
        return b.size() == 13 ? static_cast<unsigned char>(b[12]) : -1;
    }
};

TEST_F(Daily_Bonus, FirstVisitGivesDayOne) {
    Check(2024, 3, 5);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 1);
    EXPECT_FALSE(Exists("Bonus.txt")) << "not taken yet";
    Take();
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0);
    EXPECT_EQ(Read("Bonus.txt"), Date_Bytes(2024, 3, 5) + string("\x01", 1));
}

TEST_F(Daily_Bonus, TheCounterAdvancesOnEveryCheck) {
    // The steps run in order on one file, each building on the one before. The counter moves by
    // one per check and wraps from 7 to 1, even when the day is 0 because the date is not new.
    const struct {
        int y, m, d;
        int day, counter;
    } steps[] = {
        {2024, 3, 1, 1, 1},   {2024, 3, 2, 2, 2}, {2024, 3, 3, 3, 3}, {2024, 3, 3, 0, 4},  // a second title visit the same day
        {2024, 3, 4, 5, 5},                                                                // so the next day gives day 5
        {2024, 3, 5, 6, 6},   {2024, 3, 6, 7, 7}, {2024, 3, 7, 1, 1},                      // after day 7 comes day 1
        {2023, 12, 31, 0, 2},                                                              // clock set back: no day is new
        {2024, 3, 8, 3, 3},   {2025, 1, 1, 4, 4},                                          // across a year end
    };
    for (const auto& s : steps) {
        Check(s.y, s.m, s.d);
        EXPECT_EQ(g_Info.Get_Daily_Bonus(), s.day) << s.y << "-" << s.m << "-" << s.d;
        Take();
        EXPECT_EQ(Counter(), s.counter) << s.y << "-" << s.m << "-" << s.d;
    }
}

// A day counts as taken only once its reward is credited and saved: a game stopped before, or
// a save that fails, leaves the day due.
TEST_F(Daily_Bonus, ADayIsTakenOnlyWithItsSavedReward) {
    // The last bonus was day 2 on 4 March, which makes day 3 due on the 5th.
    Write("Bonus.txt", Date_Bytes(2024, 3, 4) + string("\x02", 1));
    Check(2024, 3, 5);
    ASSERT_EQ(g_Info.Get_Daily_Bonus(), 3);
    Relaunch();  // stopped while the popup showed
    Check(2024, 3, 5);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 3) << "still due";

    Atomic_File_Set_Fault_Hook([](Atomic_File_Step, size_t) { return true; });  // a full disk
    Take();
    // Cleared before the relaunch, so that only the save of the bonus fails.
    Atomic_File_Set_Fault_Hook(nullptr);
    Relaunch();
    Check(2024, 3, 5);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 3) << "the save did not hold it";
    EXPECT_EQ(Read("Bonus.txt"), Date_Bytes(2024, 3, 4) + string("\x02", 1));
}

// The game killed at every write step of taking the bonus: after the next launch's check the
// reward is there and the day taken, or neither; never the day without its reward, nor twice.
TEST_F(Daily_Bonus, AKillAtEveryWriteOfTakingItGivesTheRewardOnce) {
    // Sets up one run: 40 jewels saved on disk, day 3 due, and 45 jewels in memory that reach the
    // disk only if Take gets far enough. The jewel count found after a relaunch therefore tells
    // whether the reward was kept.
    auto start = [this](const Case_Folder& dir) {
        g_Info = Info();
        g_Info.Set_Jewel(40);
        g_Info.Save();
        ASSERT_TRUE(Write_File(dir.file("Bonus.txt"), Date_Bytes(2024, 3, 4) + string("\x02", 1)));
        Check(2024, 3, 5);
        ASSERT_EQ(g_Info.Get_Daily_Bonus(), 3);
        g_Info.Set_Jewel(45);  // the popup credits the day's jewels
    };
    int steps = 0;
    {
        Case_Folder dir(writable());
        start(dir);
        // A full run without a kill, just to learn how many write steps Take has. It gets its own
        // folder, as it leaves the bonus taken.
        steps = Count_Write_Steps([this] { Take(); });
    }
    // Goes one past the last step on purpose: at == steps kills nothing, and that run must hold
    // the reward.
    for (int at = 0; at <= steps; ++at) {
        Case_Folder dir(writable());
        start(dir);
        Kill_At(at);
        Take();
        Atomic_File_Set_Fault_Hook(nullptr);
        Relaunch();
        Check(2024, 3, 5);
        // Judged from what the relaunch loaded, not from memory: 45 means the credit was saved, 40
        // that it was lost with the kill.
        const bool taken = g_Info.Get_Jewel() == 45;
        EXPECT_TRUE(taken || g_Info.Get_Jewel() == 40) << at;
        // The two halves must agree: a saved reward leaves no day due, and a lost one leaves day 3
        // due again.
        EXPECT_EQ(g_Info.Get_Daily_Bonus(), taken ? 0 : 3) << at;
        if (at == steps) { EXPECT_TRUE(taken); }
        if (!taken) continue;
        // Day 3 taken today; the check after it moved the counter on, or wrote what was missed.
        const string file = Read_File(dir.file("Bonus.txt"));
        EXPECT_EQ(file.substr(0, 12), Date_Bytes(2024, 3, 5)) << at;
        EXPECT_TRUE(file.substr(12) == "\x03" || file.substr(12) == "\x04") << at;
    }
}

TEST_F(Daily_Bonus, NoServerTimeChangesNothing) {
    Check(2024, 3, 5);
    Take();
    // A normal second check on the same day would move the counter to 2. It stays at 1, so times
    // of 0 and below skip the check.
    g_Info.GameSparks(0, "", "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0);
    g_Info.GameSparks(-5, "", "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0);
    EXPECT_EQ(Counter(), 1);
}

TEST_F(Daily_Bonus, BadFilesGiveANewDayAndACounterInRange) {
    // Files with no usable counter start over at day 1. The last case is too long, but its first
    // 13 bytes are good: counter 3, so day 4.
    const struct {
        string bytes;
        int day;
    } cases[] = {
        {string("", 0), 1},
        {string("\xe8\x07\x00", 3), 1},
        {Date_Bytes(2024, 3, 4), 1},                      // no counter
        {Date_Bytes(2024, 3, 4) + string("\xc8", 1), 1},  // counter 200
        {Date_Bytes(2024, 3, 4) + string("\x03", 1) + string(40, 'x'), 4},
    };
    for (const auto& c : cases) {
        Write("Bonus.txt", c.bytes);
        // Cleared after the file is written, so that the count below covers the check alone.
        clearLogs();
        Check(2024, 3, 5);
        EXPECT_EQ(g_Info.Get_Daily_Bonus(), c.day) << c.bytes.size();
        EXPECT_EQ(logCount("Bonus.txt"), 1) << c.bytes.size();
        Take();
        EXPECT_EQ(Read("Bonus.txt").size(), 13u);
        // Drops the state in memory, so that the next case depends on its file alone.
        g_Info = Info();
    }
}

// ---- unlimited hearts, help flags, heart clock ----

TEST_F(Side_Files, UnlimitedHeartPeriods) {
    const int64_t now = 1700000000;
    // A new period runs from now and is not added to the running one; the later end wins. With
    // 3000 s left, 7200 more gives 7200, not 10200.
    const struct {
        const char* what;
        int64_t start, end;  // the file; start -1: no file
        int32_t add;
        float left_before, left_after;
    } cases[] = {
        {"no file", -1, 0, 7200, 0, 7200},
        {"3000 left, 7200 more", now - 100, now + 3000, 7200, 3000, 7200},
        {"7000 left, 3600 more", now - 100, now + 7000, 3600, 7000, 7000},
        {"ended", now - 9000, now - 1, 600, 0, 600},
        {"starts later (clock set back)", now + 50, now + 5000, 600, 0, 600},
        {"negative length", -1, 0, -30, 0, 0},
    };
    for (const auto& c : cases) {
        clock().setSeconds(now);
        // Save_HI leaves a file behind, so the period and its two companion files go before each
        // case; otherwise "no file" would not hold.
        for (const char* f : {"HI.txt", "HI.txt.sum", "HI.txt.prev"}) std::remove(Path(f).c_str());
        if (c.start >= 0) Write("HI.txt", LE32(static_cast<uint32_t>(c.start)) + LE32(static_cast<uint32_t>(c.end)));
        EXPECT_FLOAT_EQ(g_Info.Load_HI(), c.left_before) << c.what;
        EXPECT_FLOAT_EQ(g_Info.Save_HI(c.add), c.left_after) << c.what;
        EXPECT_EQ(g_Info.Is_HI(), c.left_after > 0) << c.what;
        clock().setSeconds(now + 1);
        // What is stored is an end time, so one second later one second less is left, and never
        // less than 0.
        EXPECT_FLOAT_EQ(g_Info.Load_HI(), c.left_after > 0 ? c.left_after - 1 : 0) << c.what;
    }
}

TEST_F(Side_Files, HelpNumbersMapToFlags) {
    // The position in this list is the byte in the file: 10 is at index 7, 75 at index 12.
    const int numbers[13] = {0, 1, 2, 3, 4, 5, 6, 10, 13, 18, 25, 50, 75};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(g_Info.Get_Help(numbers[i]), 0) << numbers[i];
        g_Info.Set_Help(numbers[i], 1);
        EXPECT_EQ(g_Info.Get_Help(numbers[i]), 1) << numbers[i];
    }
    g_Info.Save_Help();
    // The 13 numbered flags fill the first bytes, and the last four of the 17 stay zero.
    EXPECT_EQ(Read("Help.txt"), string(13, '\x01') + string(4, '\0'));
    // Numbers outside the list read as 1 and cannot be cleared. 7 is one of them: it is a byte
    // position but not a help number.
    for (int other : {7, -1, 100, 9}) {
        g_Info.Set_Help(other, 0);
        EXPECT_EQ(g_Info.Get_Help(other), 1) << other;
    }
}

TEST_F(Side_Files, HeartClockNeverCountsBackwards) {
    clock().setSeconds(1700000000);
    EXPECT_EQ(g_Info.Load_Heart(), 0L) << "no file";
    g_Info.Save_Heart(0);
    clock().setSeconds(1700000000 - 86400);  // the device clock goes back a day
    clearLogs();
    const long start = g_Info.Load_Heart();
    // The stored time is now a day in the future, so the current time is returned instead and the
    // elapsed time is 0, not negative.
    EXPECT_EQ(start, 1700000000L - 86400);
    EXPECT_GE(clock().seconds() - start, 0);
    EXPECT_EQ(logCount("HR.txt"), 1);
    Write("HR.txt", string("\x00\x00\x01", 3));
    EXPECT_EQ(g_Info.Load_Heart(), 0L) << "short file";
}

// ---- missing, bad and interrupted files ----

TEST_F(Side_Files, MissingFilesAreCreatedFromTheCurrentValues) {
    // These five loaders write a missing file at once, at full size; all values are still zero
    // here. The two clock files further down are not created by loading.
    g_Info.Load_Event();
    EXPECT_EQ(Read("Event.txt"), string(12, '\0'));
    g_Info.Load_Bonus();
    EXPECT_EQ(Read("Bonus"), string(7, '\0'));
    g_Info.Load_Gift();
    EXPECT_EQ(Read("FT.txt"), string(16, '\0'));
    g_Info.Load_Coupon();
    EXPECT_EQ(Read("CP.txt"), string(16, '\0'));
    g_Info.Load_Help();
    EXPECT_EQ(Read("Help.txt"), string(17, '\0'));
    EXPECT_FLOAT_EQ(g_Info.Load_HI(), 0);
    EXPECT_FALSE(Exists("HI.txt"));
    EXPECT_EQ(g_Info.Load_Heart(), 0L);
    EXPECT_FALSE(Exists("HR.txt"));
}

TEST_F(Side_Files, BadFilesLoadClampedValuesWithOneLine) {
    // 0x63 is 99 and is cut to 5, and ff ff ff ff is -1 and is raised to 0. One log line covers
    // both.
    Write("Event.txt", string("\x00\x00\x00\x00\x63\x00\x00\x00\xff\xff\xff\xff", 12));  // stage 99, wins -1
    clearLogs();
    g_Info.Load_Event();
    EXPECT_EQ(g_Info.Get_Event_Stage(), 5);
    EXPECT_EQ(g_Info.Get_Event_Win_Count(), 0);
    EXPECT_EQ(logCount("Event.txt"), 1);

    g_Info = Info();
    g_Info.Set_Event_Win_Count(4);
    // Six bytes hold the event number and half of the stage. The stage falls to 0, while the win
    // count, which the file does not reach, keeps the 4 set in memory.
    Write("Event.txt", string("\x00\x00\x00\x00\x02\x00", 6));  // truncated inside the stage
    clearLogs();
    g_Info.Load_Event();
    EXPECT_EQ(g_Info.Get_Event_Stage(), 0);
    EXPECT_EQ(g_Info.Get_Event_Win_Count(), 4);
    EXPECT_EQ(logCount("Event.txt"), 1);

    // Three of seven flags: the 7 counts as 1, and the flags the file lacks stay 0.
    Write("Bonus", string("\x07\x00\x01", 3));
    clearLogs();
    g_Info.Load_Bonus();
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Color(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Special(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Tong(), 0);
    EXPECT_EQ(logCount("Bonus"), 2) << "short, and a flag out of range";

    // Each character takes three bytes in UTF-8. Five fill the 15 bytes a code may have; the
    // sixteenth byte starts a sixth character and is dropped with the rest, so no character is cut
    // in half.
    Write("FT.txt", string("\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea", 16) + "overflow");
    clearLogs();
    g_Info.Load_Gift();
    EXPECT_EQ(string(g_Info.Get_Gift_Code()), "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80");
    EXPECT_EQ(logCount("FT.txt"), 1);

    // Longer than the 17 flags: the first ones are still used, and the extra length is logged
    // once.
    Write("Help.txt", string(40, '\x01'));
    clearLogs();
    g_Info.Load_Help();
    EXPECT_EQ(g_Info.Get_Help(75), 1);
    EXPECT_EQ(logCount("Help.txt"), 1);

    Write("Day.txt", string("\xe8\x07", 2));
    clearLogs();
    g_Info.Get_Daily_CHK();
    EXPECT_TRUE(g_Info.Get_Daily_Event()) << "an unread date counts as long ago";
    EXPECT_EQ(logCount("Day.txt"), 1);

    Write("HI.txt", string("\x00\x00\x00", 3));
    clearLogs();
    EXPECT_FLOAT_EQ(g_Info.Load_HI(), 0);
    EXPECT_EQ(logCount("HI.txt"), 1);
}

// Every writer, failed at every step: the old file stays whole.
TEST_F(Side_Files, InterruptedWritesLeaveTheOldFilesWhole) {
    // Each entry is a call that ends in one save of its file, which is why exactly one "not saved"
    // line is expected below.
    const struct {
        const char* file;
        std::function<void()> write;
    } writers[] = {
        {"Event.txt", [] { g_Info.Save_Event(); }},
        {"Bonus", [] { g_Info.Save_Bonus(); }},
        {"FT.txt", [] { g_Info.Save_Gift(); }},
        {"CP.txt", [] { g_Info.Save_Coupon(); }},
        {"HI.txt", [] { g_Info.Save_HI(600); }},
        {"Help.txt", [] { g_Info.Save_Help(); }},
        {"HR.txt", [] { g_Info.Save_Heart(-5); }},
        {"Day.txt", [] { g_Info.Get_Daily_CHK(); }},
        {"Bonus.txt", [] { g_Info.GameSparks(1700000000, "", "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0); }},
    };
    for (const auto& w : writers) {
        // A period file of any other size would be moved aside as damaged before the write.
        const string old = string(w.file) == "HI.txt" ? LE32(1) + LE32(2) : "old bytes of " + string(w.file);
        // The steps run from opening a temporary file to renaming it over the real one, so a
        // failure before the end must not touch the old bytes.
        for (Atomic_File_Step step : {Atomic_File_Step::Open, Atomic_File_Step::Write, Atomic_File_Step::Flush,
                                      Atomic_File_Step::Sync, Atomic_File_Step::Close, Atomic_File_Step::Rename}) {
            // Put back in every round, so that a file changed by one step could not hide a fault
            // in the next.
            Write(w.file, old);
            // Fails just the step under test; the others go through.
            Atomic_File_Set_Fault_Hook([step](Atomic_File_Step s, size_t) { return s == step; });
            clearLogs();
            w.write();
            Atomic_File_Set_Fault_Hook(nullptr);
            EXPECT_EQ(Read(w.file), old) << w.file << " " << static_cast<int>(step);
            EXPECT_EQ(logCount(string(w.file) + " : not saved"), 1) << w.file;
            EXPECT_FALSE(Exists(string(w.file) + ".tmp"));
        }
    }
}

}  // namespace
}  // namespace test
