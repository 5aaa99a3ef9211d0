/*
 * Brings stored progress back to the sizes and ranges declared in SaveData, changing it in place
 * and logging what was changed.
 */
#include "game/shell/SaveData.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"

namespace arena {
namespace {

// Both ends are inclusive: for 0..24 a stored 30 becomes 24 with a log line, while 24 passes
// silently.
bool Fit(const char* name, int32_t& value, int32_t low, int32_t high) {
    const int32_t fitted = std::clamp(value, low, high);
    if (fitted == value) {
        return false;
    }
    Log::Line(std::string("SaveData: the stored ") + name + " " + std::to_string(value) +
              " is out of its range " + std::to_string(low) + ".." + std::to_string(high) +
              ", using " + std::to_string(fitted));
    value = fitted;
    return true;
}

}  // namespace

bool SaveData::FitRanges() {
    constexpr int32_t kMax = INT32_MAX;
    bool changed = false;
    // The |= evaluates its right side every time, so all fields are fitted; with || the first
    // change would skip the rest.
    changed |= Fit("rank", rank, 0, kMax);
    changed |= Fit("skin_selected", skin_selected, 0, kSkinCount - 1);
    changed |= Fit("best_score", best_score, 0, kMax);
    changed |= Fit("stat_gems", stat_gems, 0, kMax);
    changed |= Fit("stat_magnets", stat_magnets, 0, kMax);
    changed |= Fit("stat_blocks", stat_blocks, 0, kMax);
    changed |= Fit("stat_king", stat_king, 0, kMax);
    changed |= Fit("stat_days", stat_days, 0, kMax);
    changed |= Fit("stat_rankId", stat_rankId, 0, kRankStageCount - 1);
    return changed;
}

bool SaveData::FitSkinUnlock() {
    const size_t stored = skinUnlock.size();
    if (stored == kSkinUnlockCount) {
        return false;
    }
    // Shrinking or growing here leaves the leading flags alone; the old size was taken beforehand
    // because the log line needs it.
    skinUnlock.resize(kSkinUnlockCount, false);
    Log::Line("SaveData: the stored skinUnlock has " + std::to_string(stored) + " entries, using " +
              std::to_string(kSkinUnlockCount) +
              (stored > kSkinUnlockCount ? " (extra ones dropped)" : " (missing ones locked)"));
    return true;
}

}  // namespace arena
