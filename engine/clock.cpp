/*
 * Turns clock readings into a wrapping millisecond count and a broken-down local date. localDate
 * asks the virtual utcOffsetMinutes for the zone at that instant, shifts the time by it, splits
 * the result into days and seconds, and hands the days to civilFromDays. SystemClock supplies the
 * readings from the system's wall clock, steady clock and time zone.
 */
#include "engine/clock.h"

#include <chrono>
#include <ctime>

namespace eng {

uint32_t Clock::millis32() const {
    int64_t us = micros();
    int64_t s = us / 1000000;
    int64_t rest = us % 1000000;
    return static_cast<uint32_t>(static_cast<uint64_t>(s) * 1000u + static_cast<uint64_t>(rest / 1000));
}

namespace {
// Days since 1970-01-01 to civil date (proleptic Gregorian).
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    // Years are counted from 1 March here, so a leap day comes last. Day 0 becomes 719468: era 4,
    // year 369 of it, day 306, month index 10, which gives 1 January 1970.
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t yy = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

LocalDate Clock::localDate(int64_t epochSeconds) const {
    int64_t t = epochSeconds + static_cast<int64_t>(utcOffsetMinutes(epochSeconds)) * 60;
    // Rounds down, not toward zero: t = -1 gives day -1 and second 86399, so 23:59:59.
    int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    int64_t secs = t - days * 86400;
    LocalDate r;
    civilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(secs / 3600);
    r.minute = static_cast<int>((secs % 3600) / 60);
    r.second = static_cast<int>(secs % 60);
    // Adding 11 keeps the sum positive before 1970: day -1 gives 10 % 7 = 3, a Wednesday.
    r.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    static const int cum[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    r.yearDay = cum[r.month - 1] + r.day - 1 + ((r.month > 2 && isLeap(r.year)) ? 1 : 0);
    return r;
}

int64_t SystemClock::micros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::monotonicMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int SystemClock::utcOffsetMinutes(int64_t epochSeconds) const {
    time_t t = static_cast<time_t>(epochSeconds);
    struct tm local {};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace eng
