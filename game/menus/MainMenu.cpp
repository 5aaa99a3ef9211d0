/*
 * Joins the profile to the menu's widgets and starts what the player picks next. Awake makes sure
 * a name exists, Show pulls profile data into the widgets and brings the menu up, and the Select
 * methods lead away from it. UpdateRank is the one step here that also derives profile data,
 * turning rank points into a stage. Managers and widgets are looked up or tested at each use, so
 * an absent one skips its own step and the rest still runs.
 */
#include "game/menus/MainMenu.h"

#include <array>
#include <string>

#include "game/arena/BlockManager.h"
#include "game/arena/ItemsManager.h"
#include "game/menus/DaysManager.h"
#include "game/menus/SkinSelection.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/SkinManager.h"
#include "game/results/InfoPopups.h"
#include "game/results/RankMedals.h"
#include "game/shell/GameData.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arena {

void MainMenu::Awake() {
    PublishInstance(this);
    GiveDefaultName();
}

void MainMenu::GiveDefaultName() {
    GameData* profile = GameData::data();
    // Only an empty name is replaced, so a chosen name survives each launch.
    if (profile != nullptr && profile->player_name.empty()) {
        profile->player_name = "Player" + std::to_string(Random::Range(1, 10000));
    }
}

void MainMenu::OnApplicationQuit() {
    Log::Line("SAVE DATA ON QUIT");
    if (GameData::data() != nullptr) {
        GameData::data()->Save();
    }
}

void MainMenu::Show() {
    showCount_++;
    GameData* profile = GameData::data();
    if (profile != nullptr) {
        // Saves what the last match or screen left in the profile. The rank stage and best streak
        // worked out further down come after this save and are not part of it.
        profile->Save();
    }
    if (SkinManager* skins = SkinManager::Instance()) {
        skins->UpdateMenuModel();
    }
    if (inputField != nullptr && profile != nullptr) {
        // Without notifying: a name longer than the field's limit stays whole in the profile.
        inputField->SetTextWithoutNotify(profile->player_name);
        if (inputField->textComponent != nullptr) {
            inputField->textComponent->color = PlayersManager::MainColor(profile->skin_selected);
        }
    }
    // Runs while the menu is being filled, so a new-rank popup is raised before ShowUI brings up
    // the menu itself.
    UpdateRank();
    if (DaysManager* days = DaysManager::Instance()) {
        days->UpdateDays();
    }
    if (text_bestScore != nullptr) {
        loc_string = "Best";
        const int32_t best = profile != nullptr ? profile->best_score : 0;
        text_bestScore->SetText(Localization::Get(loc_string) + " " + std::to_string(best));
    }
    UIManager::ShowUI(UIManager::id::MainMenu);
    if (anim_playerSkin != nullptr) {
        anim_playerSkin->Rebind();
        anim_playerSkin->Play("show", -1, 0.0f);
    }
}

void MainMenu::Hide() {
    UIManager::HideUI(UIManager::id::MainMenu);
    if (anim_playerSkin != nullptr) {
        anim_playerSkin->Play("hide", -1, 0.0f);
    }
}

void MainMenu::UpdateRank() {
    GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    const std::array<int, 19>& stages = StaticValues::rankStages;
    tempRank = profile->rank;
    int32_t stage = 0;
    // The table holds the width of each stage, not running totals, so widths are taken off one by
    // one. With widths 100 and 200, 150 points end in stage 1 with 50 left, and exactly 100 points
    // end in stage 1 with 0.
    while (stage < static_cast<int32_t>(stages.size()) &&
           tempRank >= stages[static_cast<size_t>(stage)]) {
        tempRank -= stages[static_cast<size_t>(stage)];
        ++stage;
    }
    if (stage == static_cast<int32_t>(stages.size())) {
        // More points than the whole ladder holds: the display and the stored stage stay as they
        // are.
        return;
    }
    const int32_t width = stages[static_cast<size_t>(stage)];
    const bool last = stage == static_cast<int32_t>(stages.size()) - 1;
    if (rank_slider != nullptr) {
        rank_slider->SetMaxValue(static_cast<float>(width));
        // The last stage has no next goal, so its bar is drawn full whatever the points are.
        rank_slider->SetValue(static_cast<float>(last ? width : tempRank));
    }
    if (text_rankGoal != nullptr) {
        text_rankGoal->SetText(last ? std::to_string(tempRank)
                                    : std::to_string(tempRank) + " / " + std::to_string(width));
    }
    // The old stage is read before it is overwritten, since the popup depends on the comparison.
    // Once stored, the same stage raises no second popup on the next Show; a stage that went down
    // is stored without one.
    const int32_t previous = profile->stat_rankId;
    profile->stat_rankId = stage;
    if (previous < stage) {
        if (InfoPopups* popups = InfoPopups::Instance()) {
            popups->NewRank();
        }
    }
    DrawRankStage(stage);
}

void MainMenu::DrawRankStage(int32_t stage) {
    // Three stages share a name and a colour, while each stage has its own medal: stage 7 uses
    // name 2 and sprite 7. With 19 stages the highest name index is 18 / 3 = 6, so rankNames needs
    // at least seven entries.
    const auto name = static_cast<size_t>(stage / 3);
    loc_string = std::string(StaticValues::rankNames[name]);
    if (text_rankName != nullptr) {
        text_rankName->SetText(Localization::Get(loc_string));
    }
    const RankMedals* medals = RankMedals::Instance();
    // Without the medals the translated name is still set; only colour and image stay as they
    // were.
    if (medals == nullptr) {
        return;
    }
    if (text_rankName != nullptr && name < medals->colors.size()) {
        text_rankName->color = medals->colors[name];
    }
    if (rank_image != nullptr && static_cast<size_t>(stage) < medals->sprites.size()) {
        rank_image->sprite = medals->sprites[static_cast<size_t>(stage)];
    }
}

void MainMenu::UpdatePlayerName() {
    if (inputField != nullptr && GameData::data() != nullptr) {
        // Changes the profile in memory only; it reaches storage with a later Save. An empty name
        // is accepted here and replaced the next time GiveDefaultName runs.
        GameData::data()->player_name = inputField->GetText();
    }
}

void MainMenu::Reset() {
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->MainMenu();
    }
    if (PlayersManager* roster = PlayersManager::Instance()) {
        roster->Reset();
    }
    if (ItemsManager* items = ItemsManager::Instance()) {
        items->RestoreItems();
    }
    if (LightingManager* lighting = LightingManager::Instance()) {
        lighting->RandomLighting();
    }
    if (BlockManager* tiles = BlockManager::Instance()) {
        tiles->Restore();
    }
    // The new pickup is drawn last, once the old pickups and the tiles are back in place.
    if (ItemsManager* items = ItemsManager::Instance()) {
        items->RandomItem();
    }
}

void MainMenu::SelectPlay() {
    PlayUI(0);
    // Hiding before loading starts keeps the menu from staying up over the loading screen.
    Hide();
    if (LoadingScreen* loading = LoadingScreen::Instance()) {
        loading->StartLoading();
    }
}

void MainMenu::SelectSkins() {
    PlayUI(0);
    Hide();
    if (SkinSelection* skins = SkinSelection::Instance()) {
        skins->Show();
    }
}

void MainMenu::SelectSettings() {
    PlayUI(0);
    // The menu is not hidden, so closing the settings uncovers it without another Show, which
    // would save and refresh everything again.
    UIManager::ShowUI(UIManager::id::Settings);
}

void MainMenu::PlayUI(int32_t id) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUI(id);
    }
}

}  // namespace arena
