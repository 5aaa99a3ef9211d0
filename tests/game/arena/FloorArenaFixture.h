#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "content/arena/ArenaLayout.h"
#include "game/arena/PhysicsLayers.h"
#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/GameHarness.h"

namespace arena::test {

// The real "map1" with its physics, loaded and idle in the main menu.
class FloorArena {
public:
    explicit FloorArena(uint32_t seed = 1) : game(seed) {
        game.Launch();
        game.Frames(3);
    }

    const ArenaLayout& Layout() const { return ArenaLayout::Game(); }

    Block* Tile(int column, int row) const {
        GameObject* tile = game.rt.Find("Floor/Blocks/Tile " + std::to_string(column) + "," + std::to_string(row));
        return tile != nullptr ? tile->GetComponent<Block>() : nullptr;
    }

    // Runs frames until the condition holds or limit seconds pass; returns the game time it held at.
    template <class Condition>
    double RunUntil(Condition condition, double limit) {
        const double end = Time::Now() + limit;
        while (!condition() && Time::Now() < end) {
            game.Frames(1);
        }
        return Time::Now();
    }

    // A stand-in for a player's body: a sliding sphere tagged with the id, and an optional
    // magnet field tagged as the bodies' fields are. Owned by the scene.
    GameObject* Body(const std::string& tag, const glm::vec3& position, float fieldRadius = 0.0f) {
        GameObject* body = GameObject::Create("TestBody" + tag);
        body->SetTag(tag);
        body->SetLayer(PhysicsLayers::kBodies);
        body->SetPosition(position);
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        body->AddComponent<SphereCollider>()->SetRadius(0.5f);
        if (fieldRadius > 0.0f) {
            GameObject* field = GameObject::Create("Field", body);
            field->SetTag("mag" + tag);
            field->SetLayer(PhysicsLayers::kMagnetField);
            auto* sphere = field->AddComponent<SphereCollider>();
            sphere->SetIsTrigger(true);
            sphere->SetRadius(fieldRadius);
        }
        return body;
    }

    GameHarness game;
};

}  // namespace arena::test
