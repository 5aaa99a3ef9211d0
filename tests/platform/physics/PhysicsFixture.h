#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace arena::test {

// Sets its body's velocity in every physics tick, as the game's bodies do.
class Push : public Component {
public:
    glm::vec3 velocity{0.0f};
    void FixedUpdate() override {
        if (Rigidbody* rb = Owner()->GetComponent<Rigidbody>()) {
            rb->SetVelocity(velocity);
        }
    }
};

// Records every trigger entry reported to its object.
class EntryLog : public Component {
public:
    std::vector<Collider*> others;
    void OnTriggerEnter(Collider* other) override { others.push_back(other); }
    int CountOf(const Collider* c) const {
        int n = 0;
        for (const Collider* o : others) {
            n += o == c ? 1 : 0;
        }
        return n;
    }
};

// The world gives layers no meaning; these tests use the arena's numbers and its one
// rule among bodies: they pass through each other, and a finished body meets none.
constexpr int kDefaultLayer = 0;
constexpr int kTilesLayer = 9;
constexpr int kBodiesLayer = 10;
constexpr int kFinishedLayer = 15;

// A runtime with a physics world at the arena's step (0.033 s, one step a frame),
// and builders for the arena's pieces: tiles 2 units apart whose top is at y = 2.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.033f;
    static constexpr float kTop = 2.0f;

    PhysicsFixture() : world(rt.AddSystem(std::make_unique<PhysicsWorld>())) {
        Time::SetFixedDeltaTime(kStep);
        Time::SetMaximumDeltaTime(kStep);
        for (const int a : {kBodiesLayer, kFinishedLayer}) {
            for (const int b : {kBodiesLayer, kFinishedLayer}) {
                world->SetLayersCollide(a, b, false);
            }
        }
    }

    struct Tile {
        GameObject* object = nullptr;
        BoxCollider* box = nullptr;
        SphereCollider* trigger = nullptr;
        EntryLog* log = nullptr;
    };

    // A tile object at (x, 2, z) on the tiles' layer: a solid 2 x 1 x 2 box below its origin
    // and, unless withTrigger is false, a trigger ball of radius 1.1 around the top's centre.
    Tile MakeTile(float x, float z, bool withTrigger = true) {
        Tile t;
        t.object = GameObject::Create("tile");
        t.object->SetLayer(kTilesLayer);
        t.object->SetPosition({x, kTop, z});
        t.box = t.object->AddComponent<BoxCollider>();
        t.box->SetSize({2.0f, 1.0f, 2.0f});
        t.box->SetCenter({0.0f, -0.5f, 0.0f});
        if (withTrigger) {
            t.trigger = t.object->AddComponent<SphereCollider>();
            t.trigger->SetRadius(1.1f);
            t.trigger->SetIsTrigger(true);
        }
        t.log = t.object->AddComponent<EntryLog>();
        return t;
    }

    // Tiles on a square of cells (i, k) from -half to +half, leaving out the cell (holeI, holeK).
    std::vector<Tile> MakeFloor(int half, int holeI = 1000, int holeK = 1000) {
        std::vector<Tile> tiles;
        for (int i = -half; i <= half; ++i) {
            for (int k = -half; k <= half; ++k) {
                if (i != holeI || k != holeK) {
                    tiles.push_back(MakeTile(2.0f * i, 2.0f * k, false));
                }
            }
        }
        return tiles;
    }

    struct Body {
        GameObject* object = nullptr;
        Rigidbody* rb = nullptr;
        SphereCollider* sphere = nullptr;
        Push* push = nullptr;
        EntryLog* log = nullptr;
    };

    // A player-like body: tag "0", the bodies' layer, a solid ball, no gravity (it is pressed down
    // by its velocity instead), scaled uniformly.
    Body MakeBody(const glm::vec3& position, float radius, float scale = 1.0f) {
        Body b;
        b.object = GameObject::Create("body");
        b.object->SetTag("0");
        b.object->SetLayer(kBodiesLayer);
        b.object->SetPosition(position);
        b.object->SetLocalScale(glm::vec3(scale));
        b.rb = b.object->AddComponent<Rigidbody>();
        b.rb->SetUseGravity(false);
        b.sphere = b.object->AddComponent<SphereCollider>();
        b.sphere->SetRadius(radius);
        b.push = b.object->AddComponent<Push>();
        b.log = b.object->AddComponent<EntryLog>();
        return b;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            rt.Frame(kStep);
        }
    }

    Runtime rt;
    PhysicsWorld* world;
};

}  // namespace arena::test
