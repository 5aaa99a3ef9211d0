/*
 * Checks the calendar arithmetic, the local clock with its stored date codes, and the device's
 * vibration, link and frame-rate settings. The clock tests share a fixture whose runtime carries
 * the zone offset and the set time, so a test sets the offset before it converts or reads a
 * moment. The other tests make a runtime of their own and read back what was recorded or chosen.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/device/DateTime.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "platform/device/QualitySettings.h"

namespace arena {
namespace {

// The device clock is the run's: whatever a test sets ends with its runtime.
class DeviceClockTest : public ::testing::Test {
protected:
    Runtime rt;
};

TEST_F(DeviceClockTest, CalendarPartsRoundTripAcrossMonthAndYearEnds) {
    struct Case {
        int y, m, d, hh, mm;
    };
    for (const Case& c : {Case{1, 1, 1, 0, 0}, Case{2026, 1, 31, 23, 59}, Case{2024, 2, 29, 12, 0},
                          Case{2026, 12, 31, 8, 30}, Case{9999, 12, 31, 23, 59}}) {
        const DateTime t = DateTime::FromParts(c.y, c.m, c.d, c.hh, c.mm);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.hh);
        EXPECT_EQ(t.Minute(), c.mm);
    }
    // 22:00 plus 3600 s is 23:00 on the same day; plus 7200 s is midnight, which already belongs
    // to 1 February.
    const DateTime jan31 = DateTime::FromParts(2026, 1, 31, 22, 0);
    EXPECT_EQ(jan31.AddDays(1).Month(), 2);
    EXPECT_EQ(jan31.AddDays(1).Day(), 1);
    EXPECT_TRUE(jan31.AddSeconds(3600).SameDate(jan31));
    EXPECT_FALSE(jan31.AddSeconds(7200).SameDate(jan31));
    // Ticks are 100 ns units counted from 1 January of year 1, so the Unix epoch is far from zero.
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), 621355968000000000LL);
}

TEST_F(DeviceClockTest, DateCodeOfALocalMomentIsTheUniversalTicksWithTheLocalFlag) {
    DeviceClock::SetZoneOffsetMinutes(60);  // one hour east
    const DateTime local = DateTime::FromParts(2026, 12, 22, 10, 30);
    // 10:30 one hour east is 09:30 universal. The flag then lands on the sign bit of int64_t,
    // which is why the code turns negative.
    const int64_t utcTicks = local.Ticks() - 3600LL * DateTime::kTicksPerSecond;
    const int64_t code = DeviceClock::ToDateCode(local);
    EXPECT_EQ(static_cast<uint64_t>(code), static_cast<uint64_t>(utcTicks) | 0x8000000000000000ULL);
    EXPECT_LT(code, 0) << "stored as a negative decimal number";

    DateTime back;
    ASSERT_TRUE(DeviceClock::ParseDateCode(std::to_string(code), back));
    EXPECT_EQ(back, local);
    // The moment read back in another zone is the same instant, shown there.
    DeviceClock::SetZoneOffsetMinutes(-300);
    ASSERT_TRUE(DeviceClock::FromDateCode(code, back));
    // Five hours west, 09:30 universal reads as 04:30.
    EXPECT_EQ(back.Ticks(), utcTicks - 300LL * 60 * DateTime::kTicksPerSecond);

    // The fourth entry has too many digits for 64 bits; the last one is a proper number and is
    // still refused.
    for (const char* bad : {"", "abc", "12x", "99999999999999999999", "123"}) {
        EXPECT_FALSE(DeviceClock::ParseDateCode(bad, back)) << bad;
    }
}

TEST_F(DeviceClockTest, ManualClockStandsStillUntilMovedAndCanGoBack) {
    DeviceClock::SetZoneOffsetMinutes(0);
    DeviceClock::SetLocal(DateTime::FromParts(2026, 1, 31, 23, 0));
    EXPECT_EQ(DeviceClock::Now(), DateTime::FromParts(2026, 1, 31, 23, 0));
    DeviceClock::Advance(2 * 3600);
    EXPECT_EQ(DeviceClock::Now().Day(), 1);
    DeviceClock::Advance(-5 * 86400.0);
    EXPECT_EQ(DeviceClock::Now().Day(), 27);  // 1 February 01:00 minus five days
}

TEST(DeviceTest, VibrationIsRecordedWithOrWithoutHapticsAndUrlsNeverReachAShell) {
    Runtime run;
    // No backend is set yet, so this call raises the count alone; the second raises both, giving 2
    // and 1.
    Device::Vibrate();
    int buzzes = 0;
    Device::SetVibrationBackend([&] { return ++buzzes > 0; });
    Device::Vibrate();
    EXPECT_EQ(Device::VibrationCount(), 2);
    EXPECT_EQ(buzzes, 1);

    EXPECT_TRUE(Device::OpenURL("file:///usr/share/arena/privacy.html"));
    EXPECT_TRUE(Device::OpenURL("https://example.org/terms"));
    for (const char* bad : {"javascript:alert(1)", "; rm -rf /", "ftp://x", "https://a\nb", ""}) {
        EXPECT_FALSE(Device::OpenURL(bad)) << bad;
    }
    // Refused links leave no entry behind.
    EXPECT_EQ(Device::OpenedURLs().size(), 2u);
}

TEST(QualitySettingsTest, BatterySavingLocksTheFrameRateAt30) {
    Runtime run;
    EXPECT_EQ(QualitySettings::EffectiveFrameRate(), 60);
    QualitySettings::SetQualityLevel(QualitySettings::kBatterySaving);
    EXPECT_EQ(QualitySettings::EffectiveFrameRate(), 30);
    // Level 7 is not kept: it reads back as normal.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::QualityLevel(), QualitySettings::kNormal);
}

}  // namespace
}  // namespace arena
