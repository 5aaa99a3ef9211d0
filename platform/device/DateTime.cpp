/*
 * Converts between calendar fields and a single tick count that starts at 0001-01-01 00:00:00.
 * FromParts clamps its fields and goes through DaysFromCivil; Civil runs the same day arithmetic
 * backwards for the date getters, while the time getters need only remainders of the tick count.
 */
#include "platform/device/DateTime.h"

#include <algorithm>
#include <cmath>

namespace arena {
namespace {

// Days from 0001-01-01 to the given civil date (Howard Hinnant's algorithm,
// shifted from the 1970 epoch to year 1).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March so that the leap day comes last. 1 January of year 1 becomes
    // day 306 of year 0, and the two offsets in the return add -306, giving day 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Clamped after year and month, because its limit depends on both and DaysInMonth indexes its
    // table with the month: 31 February 2023 becomes 28 February.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    const int64_t days = DaysFromCivil(year, month, day);
    return DateTime(days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    // Rounds down for negative ticks too, where plain division would round toward zero: -1 tick
    // belongs to day -1, not day 0.
    int64_t z = (ticks_ >= 0 ? ticks_ / kTicksPerDay : (ticks_ - kTicksPerDay + 1) / kTicksPerDay);
    z += 719468 - 719162;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 9 is December and 10 is January, which belongs to the
    // next civil year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

int DateTime::Hour() const { return static_cast<int>((ticks_ % kTicksPerDay) / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>((ticks_ % (60 * kTicksPerSecond)) / kTicksPerSecond); }

// Adding a day before the second remainder keeps the time of day non-negative, so ticks below zero
// also go back to their own midnight.
DateTime DateTime::Date() const { return DateTime(ticks_ - ((ticks_ % kTicksPerDay) + kTicksPerDay) % kTicksPerDay); }

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(ticks_ + static_cast<int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

}  // namespace arena
