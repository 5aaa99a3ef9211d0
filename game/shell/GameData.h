#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/OwnedTable.h"
#include "game/shell/SaveData.h"
#include "platform/core/Component.h"

namespace arena {

// The player's profile: progress (saved to "data.dat") and the current
// settings (kept in the settings store by the settings screen). The first
// profile object created lives for the whole run; later copies remove
// themselves.
class GameData : public Component {
public:
    // The live profile of the run, null until the start scene made it.
    static GameData* data() { return Profile::Get(); }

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
    // profile unchanged, one log line) when the write fails, and always in a run
    // whose save file could not be read at load.
    bool Save();
    // Replaces the progress fields with those of the save file, or of its backup
    // when the save file is damaged; values out of their ranges are brought in.
    void Load();
    // True when the save file exists but could not be read: this run keeps the
    // profile in memory and never writes over the file.
    bool SaveBlocked() const { return saveBlocked_; }

    // The save file's path in the data directory.
    static std::string SavePath();
    SaveData ToSaveData() const;
    void FromSaveData(const SaveData& saved);

private:
    using Profile = OwnedTable<GameData, GameData*>;

    bool saveBlocked_ = false;
};

}  // namespace arena
