#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/SaveData.h"
#include "platform/core/Component.h"

namespace arena {

// The player's profile: progress (saved to "data.dat") and the current
// settings (kept in the settings store by the settings screen). The first
// profile object created lives for the whole run; later copies remove
// themselves.
class GameData : public Component {
public:
    static GameData* data;  // the live profile

    int32_t rank = 0;
    std::string player_name;
    int32_t skin_selected = 0;
    int32_t best_score = 0;
    int32_t stat_gems = 0;
    int32_t stat_magnets = 0;
    int32_t stat_blocks = 0;
    int32_t stat_king = 0;
    int32_t stat_days = 0;
    int32_t stat_rankId = 0;
    std::vector<bool> skinUnlock = std::vector<bool>(SaveData::kSkinUnlockCount, false);
    bool settings_vibration = false;
    bool settings_battery = false;
    int32_t settings_quality = 0;
    bool settings_snd = false;
    bool settings_msc = false;

    void Awake() override;
    void OnDestroy() override;

    // Writes the progress fields to the save file. Returns false (file and
    // profile unchanged, one log line) when the write fails.
    bool Save();
    // Replaces the progress fields with those of the save file, if it holds a valid one.
    void Load();

    // The save file's path in the data directory.
    static std::string SavePath();
    SaveData ToSaveData() const;
    void FromSaveData(const SaveData& saved);
};

}  // namespace arena
