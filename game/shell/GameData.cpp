/*
 * Keeps one profile for the run and moves its progress between the fields and the save file. The
 * first object to wake claims the shared slot and loads; Save and Load go through ProfileStore
 * with a SaveData copy in between. Load also decides whether later saves may write.
 */
#include "game/shell/GameData.h"

#include "game/shell/ProfileStore.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/storage/DataDirectory.h"

namespace arena {

// A rank stage or task value added without raising the matching SaveData count stops the build
// here. There are five more skins than task values.
static_assert(SaveData::kRankStageCount == static_cast<int32_t>(StaticValues::rankStages.size()));
static_assert(SaveData::kSkinCount == static_cast<int32_t>(StaticValues::taskValues.size()) + 5);

void GameData::Awake() {
    if (data() == nullptr) {
        GameObject::DontDestroyOnLoad(Owner());
        Profile::Take(this) = this;
        Load();
    } else if (data() != this) {
        GameObject::Destroy(Owner());
    }
}

void GameData::OnDestroy() { Profile::Release(this); }

std::string GameData::SavePath() { return DataDirectory::File("data.dat"); }

// A new progress field has to be copied here and in FromSaveData, or it is lost at the next start.
// The settings fields are left out.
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
    if (saveBlocked_) {
        return false;  // the load said so once, in the log and on screen
    }
    return ProfileStore::Save(SavePath(), ToSaveData());
}

void GameData::Load() {
    SaveData saved;
    const ProfileStore::LoadResult result = ProfileStore::Load(SavePath(), saved);
    // Set before the early return below, so a fresh result updates it too.
    saveBlocked_ = result.saveBlocked;
    if (result.source == ProfileStore::Source::Fresh) {
        return;
    }
    saved.FitRanges();
    FromSaveData(saved);
}

}  // namespace arena
