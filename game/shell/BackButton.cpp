/*
 * Turns one back press into the close call of the screen on top. Press asks Target which screen
 * that is and hands it to Close, which calls the object in charge of that screen, so its own
 * closing steps run. HasClose and Close hold the same five screens and must change together: one
 * listed only in HasClose would take the press and close nothing.
 */
#include "game/shell/BackButton.h"

#include "game/menus/MenuSettings.h"
#include "game/menus/SkinSelection.h"
#include "game/results/GameResults.h"
#include "game/services/ServiceManager.h"

namespace arena {

void BackButton::Awake() {
    PublishInstance(this);
    shown_.reserve(16);
}

bool BackButton::Press() {
    UIManager::id screen{};
    return Target(screen) && Close(screen);
}

bool BackButton::Target(UIManager::id& screen) const {
    UIManager::ShownScreens(shown_);
    // The first screen that is not looked through settles the press. With InfoPopups ahead of
    // Settings, Settings closes; with InfoPopups ahead of a screen without a close, the answer is
    // false even if Settings comes later in the list.
    for (UIManager::id candidate : shown_) {
        if (PassesThrough(candidate)) {
            continue;
        }
        if (!HasClose(candidate)) {
            return false;
        }
        screen = candidate;
        return true;
    }
    return false;
}

bool BackButton::PassesThrough(UIManager::id screen) {
    return screen == UIManager::id::InfoPopups || screen == UIManager::id::Boom;
}

bool BackButton::HasClose(UIManager::id screen) {
    switch (screen) {
        case UIManager::id::Settings:
        case UIManager::id::Credits:
        case UIManager::id::Privacy:
        case UIManager::id::SkinSelection:
        case UIManager::id::IncreaseReward:
            return true;
        default:
            return false;
    }
}

bool BackButton::Close(UIManager::id screen) {
    switch (screen) {
        case UIManager::id::Settings:
            if (MenuSettings* settings = MenuSettings::Instance()) {
                settings->SelectClose();
                return true;
            }
            return false;
        case UIManager::id::Credits:
            if (MenuSettings* settings = MenuSettings::Instance()) {
                settings->CloseCredits();
                return true;
            }
            return false;
        case UIManager::id::Privacy:
            if (ServiceManager* services = ServiceManager::Instance()) {
                // On the first launch this also applies the consent and starts the services, so
                // merely hiding the screen here would leave them unstarted.
                services->CloseDataCollection();
                return true;
            }
            return false;
        case UIManager::id::SkinSelection:
            if (SkinSelection* skins = SkinSelection::Instance()) {
                skins->Close();
                return true;
            }
            return false;
        case UIManager::id::IncreaseReward:
            if (GameResults* results = GameResults::Instance()) {
                results->CloseRewardAds();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace arena
