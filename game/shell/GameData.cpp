#include "game/shell/GameData.h"

#include "game/shell/SaveFileFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SafeFile.h"

namespace arena {

GameData* GameData::data = nullptr;

void GameData::Awake() {
    if (data == nullptr) {
        GameObject::DontDestroyOnLoad(Owner());
        data = this;
        Load();
    } else if (data != this) {
        GameObject::Destroy(Owner());
    }
}

void GameData::OnDestroy() {
    if (data == this) {
        data = nullptr;
    }
}

std::string GameData::SavePath() { return DataDirectory::File("data.dat"); }

SaveData GameData::ToSaveData() const {
    SaveData s;
    s.rank = rank;
    s.player_name = player_name;
    s.skin_selected = skin_selected;
    s.best_score = best_score;
    s.stat_gems = stat_gems;
    s.stat_magnets = stat_magnets;
    s.stat_blocks = stat_blocks;
    s.stat_king = stat_king;
    s.stat_days = stat_days;
    s.stat_rankId = stat_rankId;
    s.skinUnlock = skinUnlock;
    return s;
}

void GameData::FromSaveData(const SaveData& saved) {
    rank = saved.rank;
    player_name = saved.player_name;
    skin_selected = saved.skin_selected;
    best_score = saved.best_score;
    stat_gems = saved.stat_gems;
    stat_magnets = saved.stat_magnets;
    stat_blocks = saved.stat_blocks;
    stat_king = saved.stat_king;
    stat_days = saved.stat_days;
    stat_rankId = saved.stat_rankId;
    skinUnlock = saved.skinUnlock;
}

bool GameData::Save() {
    // A new stream goes to a temporary file that replaces data.dat only once it
    // is complete on disk: a crash or a full disk mid-write cannot eat the progress.
    const std::vector<uint8_t> bytes = SaveFileFormat::Write(ToSaveData());
    if (!SafeFile::WriteAtomic(SavePath(), bytes)) {
        Log::Line("SAVE DATA FAILED, the previous save file is kept");
        return false;
    }
    return true;
}

void GameData::Load() {
    const std::string path = SavePath();
    std::vector<uint8_t> bytes;
    const RegularFile::Result read = RegularFile::Read(path, bytes);
    if (read.outcome == RegularFile::Outcome::Missing) {
        return;
    }
    if (!read.Ok()) {
        // Said now, not only at every save that fails later: a folder there blocks all saving.
        Log::Line("SAVE DATA " + path + " " + read.reason + "; starting from a fresh profile");
        return;
    }
    SaveData saved;
    std::string error;
    if (!SaveFileFormat::Read(bytes.data(), bytes.size(), saved, error)) {
        Log::Line("SAVE DATA damaged, starting from a fresh profile: " + error);
        return;
    }
    FromSaveData(saved);
}

}  // namespace arena
