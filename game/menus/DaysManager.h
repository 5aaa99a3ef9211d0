#pragma once

#include <string>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/device/DateTime.h"

namespace arena {

// The day streak: how many consecutive calendar days the player came back.
// The streak ("day") and the moment of the last counted day ("dayLast", a
// date code) live in the settings store; the best streak is the profile's
// stat_days, which feeds the day tasks of the skin carousel.
class DaysManager : public Component, public SingleInstance<DaysManager> {
public:
    DateTime curDateTime;        // the local time of the latest update
    DateTime dayLastDateTime;    // the last counted day, read back from the store
    std::string string_dayLast;  // the stored text of the last counted day

    void Awake() override;

    // Same day: nothing. Next day: streak + 1 (and maybe a new best). Otherwise: streak back to 0.
    void UpdateDays();

private:
    void StartStreak();
};

}  // namespace arena
