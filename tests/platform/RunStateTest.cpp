#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Xoshiro128.h"
#include "platform/device/DeviceClock.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/SettingsStore.h"

namespace arena {
namespace {

// The random sequence, the settings store, the language tables and the device clock are the
// run's: a runtime starts from their start-up values whatever the one before set, and a runtime
// made inside another leaves the outer one's untouched.
TEST(RunState, EachRunHasItsOwnSeedSettingsLanguageAndClock) {
    const DateTime outerNow = DateTime::FromParts(2001, 5, 6, 7, 8);
    Xoshiro128 seeded(5);
    {
        Runtime before;
        Random::InitState(9);
        SettingsStore::LoadFromText(R"({"ints": {"wins": 1}})");
    }
    Runtime outer;
    EXPECT_EQ(Random::Next(), Xoshiro128().Next()) << "a new run starts the sequence unseeded";
    EXPECT_TRUE(SettingsStore::Path().empty()) << "and opens no store until it is used";
    Random::InitState(5);
    EXPECT_EQ(Random::Next(), seeded.Next());
    ASSERT_TRUE(SettingsStore::LoadFromText(R"({"ints": {"wins": 3}})"));
    ASSERT_TRUE(Localization::LoadFromText("en", R"({"Best": "Top"})"));
    DeviceClock::SetUtc(outerNow);
    DeviceClock::SetZoneOffsetMinutes(433);  // an offset no real zone has
    {
        Runtime inner;
        EXPECT_EQ(Random::Next(), Xoshiro128().Next());
        EXPECT_TRUE(SettingsStore::Path().empty());
        EXPECT_EQ(Localization::Get("Best"), "Best") << "no tables: the term shows its key";
        EXPECT_NE(DeviceClock::UtcNow(), outerNow) << "the system clock";
        EXPECT_NE(DeviceClock::ToLocal(outerNow), outerNow.AddSeconds(433 * 60.0)) << "and the system's zone";

        Random::InitState(77);
        Random::Next();
        SettingsStore::LoadFromText(R"({"ints": {"wins": 8}})");
        Localization::LoadFromText("en", R"({"Best": "Rekord"})");
        DeviceClock::SetUtc(DateTime::FromParts(2030, 1, 1));
        DeviceClock::SetZoneOffsetMinutes(-60);
    }
    EXPECT_EQ(Random::Next(), seeded.Next()) << "the outer sequence goes on where it was";
    EXPECT_EQ(SettingsStore::GetInt("wins"), 3);
    EXPECT_EQ(Localization::Get("Best"), "Top");
    EXPECT_EQ(DeviceClock::UtcNow(), outerNow);
    EXPECT_EQ(DeviceClock::Now(), outerNow.AddSeconds(433 * 60.0));
}

}  // namespace
}  // namespace arena
