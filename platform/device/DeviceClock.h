#pragma once

#include <cstdint>
#include <string>

#include "platform/device/DateTime.h"

namespace arena {

// The device's clock and time zone. By default the system clock and zone;
// tests and headless runs replace either: a manual clock that stands still
// until moved, or one started at a chosen moment, and a fixed zone offset.
class DeviceClock {
public:
    // The current local date and time.
    static DateTime Now();
    // The current universal time.
    static DateTime UtcNow();

    // Uses a manual clock standing at this universal moment (it moves only by Advance/Set).
    static void SetUtc(DateTime utc);
    // Uses a manual clock standing at this local moment in the current zone.
    static void SetLocal(DateTime local);
    // Moves a manual clock on (or back, with negative seconds); starts one at the system time if needed.
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystemClock();

    // A fixed zone, minutes east of universal time; or back to the system's zone.
    static void SetZoneOffsetMinutes(int minutes);
    static void UseSystemZone();

    static DateTime ToLocal(DateTime utc);
    static DateTime ToUtc(DateTime local);

    // The 64-bit date code of a local moment: bit 63 set, bit 62 clear, bits
    // 0-61 the universal ticks (2^62 added when negative).
    static int64_t ToDateCode(DateTime local);
    // The local moment a date code stands for; false when the code is not a local date code.
    static bool FromDateCode(int64_t code, DateTime& local);
    // Parses the decimal text of a date code; false for anything that is not one.
    static bool ParseDateCode(const std::string& text, DateTime& local);
};

}  // namespace arena
