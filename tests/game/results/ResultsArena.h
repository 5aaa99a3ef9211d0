#pragma once

#include <cstdint>
#include <string>

#include "game/results/GameResults.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/storage/SettingsStore.h"
#include "support/GameHarness.h"

namespace arena::test {

// The real arena at its main menu, with the roster's scores set by hand so that
// the results screen can be opened for any placement of the human player
// without playing a whole match.
class ResultsArena {
public:
    // A returning player has answered the privacy screen before: the services start at once.
    explicit ResultsArena(bool returningPlayer = false) {
        if (returningPlayer) {
            SettingsStore::SetInt("FirstLaunch", 1);
            SettingsStore::SetInt("DataCollection", 1);
        }
        game.Launch();
        game.Frames(3);
    }

    // Bots score 100, 90, ... 50; the human's score puts it at place (0 = first).
    static void PlaceHuman(int32_t place) {
        for (int32_t id = 1; id < PlayersManager::kPlayers; ++id) {
            PlayersManager::playerDatas()[static_cast<size_t>(id)]->score = 110 - 10 * id;
        }
        PlayersManager::playerDatas()[0]->score = 105 - 10 * place;
    }
    static GameResults& Results() { return *GameResults::Instance(); }
    static GameData& Profile() { return *GameData::data(); }
    static bool Shown(UIManager::id id) {
        return UIManager::uiAnim().at(static_cast<size_t>(id))->IsShown();
    }
    void Seconds(double seconds) { game.Seconds(seconds); }

    GameHarness game;
};

}  // namespace arena::test
