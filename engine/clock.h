// Every reading of time goes through one injectable clock, so tests step time exactly.
#pragma once

#include <cstdint>

namespace eng {

struct LocalDate {
    int year = 1970;  // e.g. 2026
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0..365
};

class Clock {
public:
    virtual ~Clock() = default;
    // Wall clock, microseconds since 1970 (UTC).
    virtual int64_t micros() const = 0;
    // Never goes back; for frame deltas.
    virtual int64_t monotonicMicros() const = 0;
    // Minutes east of UTC of the local time zone at that instant.
    virtual int utcOffsetMinutes(int64_t epochSeconds) const = 0;

    int64_t seconds() const { return micros() / 1000000; }
    // seconds x 1000 + microseconds / 1000, in 32 bits: it wraps, only differences count.
    uint32_t millis32() const;
    LocalDate localDate(int64_t epochSeconds) const;
};

class SystemClock : public Clock {
public:
    int64_t micros() const override;
    int64_t monotonicMicros() const override;
    int utcOffsetMinutes(int64_t epochSeconds) const override;
};

// Starts at 2026-01-01 00:00:00 UTC, time zone UTC; only moves when told.
class FakeClock : public Clock {
public:
    int64_t micros() const override { return wall_; }
    int64_t monotonicMicros() const override { return mono_; }
    int utcOffsetMinutes(int64_t) const override { return offset_; }

    void setSeconds(int64_t epochSeconds) { wall_ = epochSeconds * 1000000; }
    void setMicros(int64_t us) { wall_ = us; }
    // Moves the wall clock and the monotonic clock together.
    void advanceMicros(int64_t us) {
        wall_ += us;
        mono_ += us;
    }
    void advanceMillis(int64_t ms) { advanceMicros(ms * 1000); }
    void advanceSeconds(double s) { advanceMicros(static_cast<int64_t>(s * 1e6)); }
    void setUtcOffsetMinutes(int m) { offset_ = m; }

private:
    int64_t wall_ = 1767225600LL * 1000000;  // 2026-01-01T00:00:00Z
    int64_t mono_ = 1000000;
    int offset_ = 0;
};

}  // namespace eng
