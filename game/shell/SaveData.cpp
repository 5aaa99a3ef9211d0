#include "game/shell/SaveData.h"

#include "platform/core/Log.h"

namespace arena {

bool SaveData::FitSkinUnlock() {
    const size_t stored = skinUnlock.size();
    if (stored == kSkinUnlockCount) {
        return false;
    }
    skinUnlock.resize(kSkinUnlockCount, false);
    Log::Line("SaveData: the stored skinUnlock has " + std::to_string(stored) + " entries, using " +
              std::to_string(kSkinUnlockCount) +
              (stored > kSkinUnlockCount ? " (extra ones dropped)" : " (missing ones locked)"));
    return true;
}

}  // namespace arena
