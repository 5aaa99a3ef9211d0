/*
 * Supplies the time as universal ticks and derives local time by adding a zone offset. A
 * ClockState in the current Runtime holds two independent switches: a manual clock in place of the
 * system clock, and a fixed offset in place of the system zone. Date codes store universal ticks
 * and pass through the same conversions, so changing the zone changes the local time a stored code
 * reads back as.
 */
#include "platform/device/DeviceClock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/core/Runtime.h"

namespace arena {
namespace {

constexpr int64_t kUnixEpochTicks = 621355968000000000LL;  // 1970-01-01 in ticks since year 1
constexpr uint64_t kLocalFlag = 0x8000000000000000ULL;
constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

struct ClockState {
    bool manual = false;
    int64_t manualUtcTicks = 0;
    bool fixedZone = false;
    int zoneMinutes = 0;
};

// A run's clock: a new runtime reads the system clock and zone until told otherwise.
ClockState& State() { return Runtime::CurrentState().Get<ClockState>(); }

int64_t SystemUtcTicks() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // One microsecond is ten ticks of 100 ns.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
}

// The zone offset in ticks at a universal moment.
int64_t OffsetAtUtc(int64_t utcTicks) {
    const ClockState& s = State();
    if (s.fixedZone) {
        return static_cast<int64_t>(s.zoneMinutes) * 60 * DateTime::kTicksPerSecond;
    }
    const std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
}

}  // namespace

DateTime DeviceClock::UtcNow() {
    const ClockState& s = State();
    return DateTime(s.manual ? s.manualUtcTicks : SystemUtcTicks());
}

DateTime DeviceClock::Now() { return ToLocal(UtcNow()); }

void DeviceClock::SetUtc(DateTime utc) {
    State().manual = true;
    State().manualUtcTicks = utc.Ticks();
}

// Converted with the zone in force now; a later zone change keeps the universal moment and shifts
// what Now returns.
void DeviceClock::SetLocal(DateTime local) { SetUtc(ToUtc(local)); }

void DeviceClock::Advance(double seconds) {
    ClockState& s = State();
    if (!s.manual) {
        s.manual = true;
        s.manualUtcTicks = SystemUtcTicks();
    }
    s.manualUtcTicks = DateTime(s.manualUtcTicks).AddSeconds(seconds).Ticks();
}

void DeviceClock::UseSystemClock() { State().manual = false; }

void DeviceClock::SetZoneOffsetMinutes(int minutes) {
    State().fixedZone = true;
    State().zoneMinutes = minutes;
}

void DeviceClock::UseSystemZone() { State().fixedZone = false; }

DateTime DeviceClock::ToLocal(DateTime utc) { return DateTime(utc.Ticks() + OffsetAtUtc(utc.Ticks())); }

DateTime DeviceClock::ToUtc(DateTime local) {
    // The offset depends on the universal moment; two rounds settle it except
    // inside a daylight-saving gap, where either neighbour is acceptable.
    int64_t utc = local.Ticks() - OffsetAtUtc(local.Ticks());
    // The first guess looked up the offset as if local time were universal; this looks it up at
    // the guessed moment. With a fixed zone both rounds agree.
    utc = local.Ticks() - OffsetAtUtc(utc);
    return DateTime(utc);
}

int64_t DeviceClock::ToDateCode(DateTime local) {
    int64_t ticks = ToUtc(local).Ticks();
    // Local midnight on 0001-01-01 in a zone 60 minutes east is -36000000000 universal ticks,
    // stored as 2^62 - 36000000000. FromDateCode sees a value within one day of 2^62 and subtracts
    // 2^62 again.
    if (ticks < 0) {
        ticks += kTicksCeiling;
    }
    return static_cast<int64_t>(static_cast<uint64_t>(ticks & kTicksMask) | kLocalFlag);
}

bool DeviceClock::FromDateCode(int64_t code, DateTime& local) {
    // Both top bits are compared, so a code with bit 62 set is refused too, and local stays
    // untouched.
    if ((static_cast<uint64_t>(code) & kKindMask) != kLocalFlag) {
        return false;
    }
    int64_t ticks = code & kTicksMask;
    if (ticks > kTicksCeiling - DateTime::kTicksPerDay) {
        ticks -= kTicksCeiling;
    }
    local = ToLocal(DateTime(ticks));
    return true;
}

bool DeviceClock::ParseDateCode(const std::string& text, DateTime& local) {
    if (text.empty()) {
        return false;
    }
    // strtoll reports overflow through errno but never resets it, so an old error would reject
    // good text. The end checks refuse text without digits and trailing characters, as in "12x".
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') {
        return false;
    }
    return FromDateCode(static_cast<int64_t>(value), local);
}

}  // namespace arena
