#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "content/arena/ArenaContext.h"
#include "content/arena/ArenaLayout.h"
#include "game/arena/Block.h"
#include "game/arena/EnemyControl.h"
#include "game/arena/PlayerMove.h"
#include "game/arena/StartPositions.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

namespace arena::test {

// The real "map1" with physics and scripted touches, idle in the main menu:
// every body parked and frozen, no bot steering.
class BodyArena {
public:
    explicit BodyArena(uint32_t seed = 1) : game(seed), touches(game.systems.touches) {
        game.Launch();
        game.Frames(3);
    }

    static PlayersManager* Roster() { return PlayersManager::Instance(); }
    static PlayerMove* Body(int id) { return Roster()->playerMoves.at(static_cast<size_t>(id)); }
    static EnemyControl* Bot(int id) { return Roster()->enemyControls.at(static_cast<size_t>(id - 1)); }
    static const ArenaLayout& Layout() { return ArenaLayout::Game(); }

    Block* Tile(int column, int row) const {
        GameObject* tile = game.rt.Find("Floor/Blocks/Tile " + std::to_string(column) + "," + std::to_string(row));
        return tile != nullptr ? tile->GetComponent<Block>() : nullptr;
    }
    // Where a body of this size rests on the tile at column, row.
    static glm::vec3 OnTile(int column, int row, int size = 0) {
        const float radius = ArenaContext::kBodyRadius * (1.0f + 0.0325f * static_cast<float>(size));
        return Layout().TilePosition(column, row) + glm::vec3(0.0f, radius, 0.0f);
    }
    // Gives body id the size step by its score, as the clock's size check would.
    static void Grow(int id, int size) {
        PlayersManager::playerDatas().at(static_cast<size_t>(id))->score = size * 20;
        Body(id)->SizeUpVerify();
    }
    // Puts body id at position and starts it, steering along input.
    static void Start(int id, const glm::vec3& position, glm::vec2 input) {
        PlayerMove* body = Body(id);
        body->ThisTransform()->SetPosition(position);
        body->SetInput(input);
        body->Begin();
    }

    // Runs frames until the condition holds or limit seconds pass; true when it held.
    template <class Condition>
    bool RunUntil(Condition condition, double limit) {
        const double end = Time::Now() + limit;
        while (!condition()) {
            if (Time::Now() >= end) {
                return false;
            }
            game.Frames(1);
        }
        return true;
    }

    GameHarness game;
    ScriptedTouches* touches = nullptr;
};

}  // namespace arena::test
