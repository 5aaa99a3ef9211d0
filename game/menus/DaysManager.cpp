/*
 * Compares today's date with the last counted one and moves the streak on, leaves it or restarts
 * it. UpdateDays does the work and can run many times a day, since only a change of date has an
 * effect. The settings store holds the running streak, while the profile only receives a new best.
 */
#include "game/menus/DaysManager.h"

#include <string>

#include "game/menus/SkinSelection.h"
#include "game/shell/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingAdd.h"
#include "platform/device/DeviceClock.h"
#include "platform/storage/SettingsStore.h"

namespace arena {
namespace {

constexpr const char* kDayLastKey = "dayLast";
constexpr const char* kDayKey = "day";

}  // namespace

void DaysManager::Awake() {
    PublishInstance(this);
}

void DaysManager::UpdateDays() {
    // Must be set before StartStreak, which stores this value as the last counted day.
    curDateTime = DeviceClock::Now();
    if (!SettingsStore::HasKey(kDayLastKey)) {
        StartStreak();
        return;
    }
    string_dayLast = SettingsStore::GetString(kDayLastKey);
    if (!DeviceClock::ParseDateCode(string_dayLast, dayLastDateTime)) {
        // Only this class writes the key, so a damaged value cannot be repaired: the streak
        // starts again today, as on the first launch.
        Log::Line("DAYS stored last day \"" + string_dayLast + "\" is not a date code: new streak");
        StartStreak();
        return;
    }
    if (dayLastDateTime.SameDate(curDateTime)) {
        return;
    }
    const std::string now = std::to_string(DeviceClock::ToDateCode(curDateTime));
    // Calendar dates are compared, not hours: a visit late one evening and another early next
    // morning make two days. The first day stores 0, so coming back the day after gives 1.
    if (dayLastDateTime.AddDays(1).SameDate(curDateTime)) {
        // Saturating keeps a streak at the largest integer from wrapping to a negative one.
        const int32_t day = SaturatingAdd(SettingsStore::GetCount(kDayKey), 1);
        SettingsStore::SetInt(kDayKey, day);
        SettingsStore::SetString(kDayLastKey, now);
        GameData* profile = GameData::data();
        // The best streak only rises, so losing a streak never takes it back. The carousel's day
        // tasks are refreshed only when it does rise.
        if (profile != nullptr && day > profile->stat_days) {
            profile->stat_days = day;
            if (SkinSelection* skins = SkinSelection::Instance()) {
                skins->RefreshDays();
            }
        }
        return;
    }
    // A missed day, or a clock set back to an earlier date.
    SettingsStore::SetString(kDayLastKey, now);
    // Today becomes the new starting day, so a visit tomorrow counts as 1 again.
    SettingsStore::SetInt(kDayKey, 0);
}

void DaysManager::StartStreak() {
    string_dayLast = std::to_string(DeviceClock::ToDateCode(curDateTime));
    dayLastDateTime = curDateTime;
    SettingsStore::SetString(kDayLastKey, string_dayLast);
    SettingsStore::SetInt(kDayKey, 0);
}

}  // namespace arena
