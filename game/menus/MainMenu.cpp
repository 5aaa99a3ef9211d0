#include "game/menus/MainMenu.h"

#include <string>

#include "game/arena/BlockManager.h"
#include "game/arena/ItemsManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/GameData.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace arena {

void MainMenu::Awake() {
    PublishInstance(this);
    GiveDefaultName();
}

void MainMenu::GiveDefaultName() {
    GameData* profile = GameData::data;
    if (profile != nullptr && profile->player_name.empty()) {
        profile->player_name = "Player" + std::to_string(Random::Range(1, 10000));
    }
}

void MainMenu::OnApplicationQuit() {
    Log::Line("SAVE DATA ON QUIT");
    if (GameData::data != nullptr) {
        GameData::data->Save();
    }
}

void MainMenu::Show() {
    showCount_++;
    if (GameData::data != nullptr) {
        GameData::data->Save();
    }
    if (SkinManager* skins = SkinManager::Instance()) {
        skins->UpdateMenuModel();
    }
    UIManager::ShowUI(UIManager::id::MainMenu);
}

void MainMenu::Hide() {
    UIManager::HideUI(UIManager::id::MainMenu);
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
    if (ItemsManager* items = ItemsManager::Instance()) {
        items->RandomItem();
    }
}

void MainMenu::SelectPlay() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUI(0);
    }
    Hide();
    if (LoadingScreen* loading = LoadingScreen::Instance()) {
        loading->StartLoading();
    }
}

}  // namespace arena
