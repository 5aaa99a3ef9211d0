/*
 * Steps a launched game through simulated time for the presentation tests. RunUntil is the one
 * loop that advances frames after the launch, and both Run and ToGo go through it. The static
 * helpers read global instances, so they need a living PresentationArena with its scene loaded.
 */
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "game/arena/PlayerMove.h"
#include "game/menus/MainMenu.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "support/GameHarness.h"

namespace arena::test {

// The real "map1" with physics and touches, idle in the main menu; ToGo plays
// on through the loading screen and the countdown to the frame of "Go!".
class PresentationArena {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit PresentationArena(uint32_t seed = 1) : game(seed) {
        game.Launch();
        game.Frames(3);
    }

    // The condition is tested before each frame, so one that already holds costs no frame. A
    // result below limit means the condition was met.
    template <class Done>
    double RunUntil(Done done, double limit) {
        double t = 0.0;
        while (!done() && t < limit) {
            game.rt.Frame(kDt);
            t += kDt;
        }
        return t;
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    void ToGo() {
        MainMenu::Instance()->SelectPlay();
        // The wait ends after 12 simulated seconds even if the match has not started, without
        // reporting it.
        RunUntil([] { return IngameInfo::Instance()->Enabled(); }, 12.0);
    }

    static PlayerMove* Body(int id) { return PlayersManager::Instance()->playerMoves.at(static_cast<size_t>(id)); }
    static glm::vec3 CameraPosition() { return Camera::Main()->Owner()->Position(); }
    static glm::vec3 CameraForward() { return Camera::Main()->Owner()->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

    GameHarness game;
};

}  // namespace arena::test
