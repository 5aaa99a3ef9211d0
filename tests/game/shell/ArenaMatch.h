#pragma once

#include <cstdint>

#include "game/menus/MainMenu.h"
#include "game/shell/GameBegin.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace arena::test {

// The real arena scene driven through the steps of a match: the menu, play,
// loading, countdown and the clock.
class ArenaMatch {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit ArenaMatch(uint32_t seed = 1) : game(seed) {}

    // Launch until the main menu of "map1" is up.
    void ToMenu() {
        game.Launch();
        game.Frames(3);
    }
    // Frames until done() holds or limit seconds have run; returns the seconds run.
    template <class Done>
    double RunUntil(Done done, double limit, float dt = kDt) {
        double t = 0.0;
        while (!done() && t < limit) {
            game.rt.Frame(dt);
            t += dt;
        }
        return t;
    }
    void Play() { MainMenu::Instance()->SelectPlay(); }
    // Menu, play, loading and countdown, up to the frame of "Go!".
    void ToGo() {
        ToMenu();
        Play();
        RunUntil([] { return IngameInfo::Instance()->Enabled(); }, 12.0);
    }

    static UIAnimation* ScreenOf(UIManager::id id) {
        return UIManager::uiAnim().at(static_cast<size_t>(id));
    }
    static bool OwnAnimOn(UIManager::id id) { return ScreenOf(id)->anim->Enabled(); }
    static bool TextsOn(UIManager::id id) {
        for (Text* t : ScreenOf(id)->childTexts) {
            if (!t->Enabled()) {
                return false;
            }
        }
        return !ScreenOf(id)->childTexts.empty();
    }
    static bool AllOff(UIManager::id id) {
        UIAnimation* ui = ScreenOf(id);
        for (Animator* a : ui->childAnims) {
            if (a->Enabled()) {
                return false;
            }
        }
        for (Text* t : ui->childTexts) {
            if (t->Enabled()) {
                return false;
            }
        }
        return true;
    }

    GameHarness game;
};

}  // namespace arena::test
