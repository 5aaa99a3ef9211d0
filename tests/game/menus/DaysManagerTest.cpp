#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/DaysManager.h"
#include "game/menus/MainMenu.h"
#include "game/shell/GameData.h"
#include "platform/device/DeviceClock.h"
#include "platform/storage/SettingsStore.h"
#include "support/GameHarness.h"

namespace arena {
namespace {

using test::GameHarness;

// The game on a device one hour east of universal time: local midnight falls on a different
// universal date, so comparing universal dates instead of local ones shows up.
struct StreakGame : GameHarness {
    StreakGame() { DeviceClock::SetZoneOffsetMinutes(60); }
};

DateTime Local(int year, int month, int day, int hour, int minute = 0) {
    return DateTime::FromParts(year, month, day, hour, minute);
}

std::string CodeOf(DateTime local) {
    return std::to_string(DeviceClock::ToDateCode(local));
}

TEST(DaysManager, FirstLaunchStoresTheExactDateCodeOfTheLocalMoment) {
    StreakGame game;
    DeviceClock::SetLocal(Local(2027, 1, 31, 10));
    game.Launch();
    game.Frames(3);
    // 2027-01-31 09:00 universal is 639369828000000000 ticks; bit 63 marks a local moment.
    EXPECT_EQ(SettingsStore::GetString("dayLast"), "-8584002208854775808");
    EXPECT_EQ(SettingsStore::GetInt("day", -1), 0);
    EXPECT_EQ(GameData::data()->stat_days, 0);
    EXPECT_EQ(DaysManager::Instance()->string_dayLast, "-8584002208854775808");
    EXPECT_EQ(DaysManager::Instance()->curDateTime, Local(2027, 1, 31, 10));
}

// Each step shows the main menu at a local moment; "dayLast" must then stand for the moment
// named by the step (the launch, or a later step).
TEST(DaysManager, TheStreakCountsConsecutiveLocalDates) {
    struct Step {
        DateTime at;
        int32_t day;
        int32_t best;
        int dayLastStep;  // index of the step whose moment "dayLast" holds (0 = the launch)
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;  // steps[0] is the launch
    };
    const Scenario scenarios[] = {
        {"same local date, then across a month end",
         {{Local(2027, 1, 31, 0, 30), 0, 0, 0},
          {Local(2027, 1, 31, 23, 30), 0, 0, 0},
          {Local(2027, 2, 1, 8), 1, 1, 2},
          {Local(2027, 2, 1, 20), 1, 1, 2}}},
        {"across a year end",
         {{Local(2027, 12, 31, 22), 0, 0, 0}, {Local(2028, 1, 1, 7), 1, 1, 1}}},
        {"a missed day", {{Local(2027, 1, 5, 12), 0, 0, 0}, {Local(2027, 2, 5, 9), 0, 0, 1}}},
        {"clock set back",
         {{Local(2027, 3, 10, 12), 0, 0, 0},
          {Local(2027, 3, 10, 8), 0, 0, 0},
          {Local(2027, 3, 9, 20), 0, 0, 2}}},
        {"a broken streak keeps the best",
         {{Local(2027, 3, 1, 9), 0, 0, 0},
          {Local(2027, 3, 2, 9), 1, 1, 1},
          {Local(2027, 3, 3, 9), 2, 2, 2},
          {Local(2027, 3, 5, 9), 0, 2, 3},
          {Local(2027, 3, 6, 9), 1, 2, 4},
          {Local(2027, 3, 7, 9), 2, 2, 5},
          {Local(2027, 3, 8, 9), 3, 3, 6}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        StreakGame game;
        for (size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = s.steps[i];
            DeviceClock::SetLocal(step.at);
            if (i == 0) {
                game.Launch();
                game.Frames(3);
            } else {
                MainMenu::Instance()->Show();
            }
            EXPECT_EQ(SettingsStore::GetInt("day", -1), step.day);
            EXPECT_EQ(GameData::data()->stat_days, step.best);
            EXPECT_EQ(SettingsStore::GetString("dayLast"),
                      CodeOf(s.steps[static_cast<size_t>(step.dayLastStep)].at));
        }
    }
}

// The second consecutive day completes the first day task: skin 22 (task 17) unlocks.
TEST(DaysManager, ANewBestStreakReachesTheDayTasks) {
    StreakGame game;
    DeviceClock::SetLocal(Local(2027, 1, 31, 18));
    game.Launch();
    game.Frames(3);
    ASSERT_FALSE(GameData::data()->skinUnlock[17]);
    DeviceClock::SetLocal(Local(2027, 2, 1, 9));
    MainMenu::Instance()->Show();
    EXPECT_EQ(GameData::data()->stat_days, 1);
    EXPECT_TRUE(GameData::data()->skinUnlock[17]);
}

// A stored last day that is no date code starts a new streak as a first launch does.
TEST(DaysManager, AnUnreadableLastDayStartsANewStreak) {
    const std::vector<std::string> stored = {"yesterday", "", "12345", "-12x",
                                             "99999999999999999999999"};
    for (const std::string& text : stored) {
        SCOPED_TRACE("dayLast \"" + text + "\"");
        StreakGame game;
        SettingsStore::SetString("dayLast", text);
        SettingsStore::SetInt("day", 5);
        DeviceClock::SetLocal(Local(2027, 4, 1, 12));
        game.Launch();
        game.Frames(3);
        EXPECT_EQ(SettingsStore::GetInt("day", -1), 0);
        EXPECT_EQ(SettingsStore::GetString("dayLast"), CodeOf(Local(2027, 4, 1, 12)));
        // The next day counts from the new start.
        DeviceClock::SetLocal(Local(2027, 4, 2, 12));
        MainMenu::Instance()->Show();
        EXPECT_EQ(SettingsStore::GetInt("day", -1), 1);
    }
    {
        SCOPED_TRACE("dayLast stored as a number");
        StreakGame game;
        SettingsStore::SetInt("dayLast", 7);
        DeviceClock::SetLocal(Local(2027, 4, 1, 12));
        game.Launch();
        game.Frames(3);
        EXPECT_EQ(SettingsStore::GetString("dayLast"), CodeOf(Local(2027, 4, 1, 12)));
    }
}

}  // namespace
}  // namespace arena
