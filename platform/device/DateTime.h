#pragma once

#include <cstdint>

namespace arena {

// A calendar moment counted in ticks of 100 ns since 0001-01-01 00:00:00 of
// the proleptic Gregorian calendar. Whether it is local or universal time is
// up to the holder (DeviceClock says which it hands out).
class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10000000LL;
    static constexpr int64_t kTicksPerDay = 86400LL * kTicksPerSecond;

    DateTime() = default;
    explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    // A moment from its calendar parts; fields out of range are clamped into range.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // The same calendar day at midnight.
    DateTime Date() const;
    DateTime AddDays(int days) const { return DateTime(ticks_ + days * kTicksPerDay); }
    DateTime AddSeconds(double seconds) const;
    bool SameDate(const DateTime& other) const { return Date().ticks_ == other.Date().ticks_; }
    bool operator==(const DateTime& other) const = default;

private:
    void Civil(int& year, int& month, int& day) const;
    int64_t ticks_ = 0;
};

}  // namespace arena
