/*
 * Checks how bodies, their objects and their volumes stay in step when game code changes one of
 * them. The tests build a scene, change it, run steps and then read positions, or cast rays to see
 * where a volume ended up. Bodies from MakeBody carry a Push that sets their velocity in each
 * tick, so they are steered through it unless it is switched off. The last test watches the heap
 * use of Bullet instead of positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/BulletMemory.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsObjectAndResumesFromRestWhenSwitchedBack) {
    world->SetGravity({0.0f, -30.0f, 0.0f});
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    // An enabled Push would set its zero velocity in every tick and cancel what gravity adds.
    body.push->SetEnabled(false);
    body.rb->SetUseGravity(true);
    body.rb->SetIsKinematic(true);
    Steps(10);
    EXPECT_EQ(body.object->Position(), glm::vec3(0.0f, 10.0f, 0.0f));
    body.object->SetPosition({3.0f, 10.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(body.rb->Position(), glm::vec3(3.0f, 10.0f, 0.0f));

    body.rb->SetIsKinematic(false);
    EXPECT_EQ(body.rb->Velocity(), glm::vec3(0.0f));
    Steps(10);
    EXPECT_LT(body.object->Position().y, 9.0f);
    // Ten steps of 0.033 s at -30 give -9.9. Had the kinematic steps before built up speed as
    // well, it would be far beyond that.
    EXPECT_NEAR(body.rb->Velocity().y, -30.0f * 10 * kStep, 1e-2f);
    EXPECT_FLOAT_EQ(body.object->Position().x, 3.0f);

    body.rb->SetIsKinematic(true);
    const glm::vec3 frozen = body.object->Position();
    // A kinematic body takes no velocity: it reads back as zero and the object stays put.
    body.rb->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(body.object->Position(), frozen);
    EXPECT_EQ(body.rb->Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, GameCodeMovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    body.push->velocity = {30.0f, 0.0f, 0.0f};
    Steps(1);
    EXPECT_NEAR(body.object->Position().x, 30.0f * kStep, 1e-4f);
    body.object->SetPosition({-5.0f, 10.0f, 2.0f});
    Steps(1);
    // One step at 30 covers 0.99, so the body goes on from the place just set and ends at -4.01,
    // not at 1.98.
    EXPECT_NEAR(body.object->Position().x, -5.0f + 30.0f * kStep, 1e-4f);
    EXPECT_FLOAT_EQ(body.object->Position().z, 2.0f);
}

// A body at rest keeps what it read of its objects until one of them is set again: any set in its
// chain, above the body or between it and a volume, must still reach the volumes.
TEST_F(RigidbodyTest, SetsAnywhereInTheChainOfABodyAtRestMoveItsVolumes) {
    // One way to move the field's ball, which starts at (0, 10, 2). The setters are plain function
    // pointers, so their lambdas capture nothing and get the whole chain as arguments.
    struct Case {
        const char* what;
        void (*set)(GameObject* holder, GameObject* body, GameObject* arm, GameObject* field,
                    SphereCollider* sphere);
        glm::vec3 fieldAt;  // where the field's ball is then
    };
    const Case cases[] = {
        {"the body's parent moved",
         [](GameObject* h, GameObject*, GameObject*, GameObject*, SphereCollider*) { h->SetPosition({5.0f, 0.0f, 0.0f}); },
         {5.0f, 10.0f, 2.0f}},
        {"the body turned",
         [](GameObject*, GameObject* b, GameObject*, GameObject*, SphereCollider*) {
             // A quarter turn about y carries the offset (0, 0, 2) to (2, 0, 0).
             b->SetLocalRotation(glm::angleAxis(1.5707964f, glm::vec3(0.0f, 1.0f, 0.0f)));
         },
         {2.0f, 10.0f, 0.0f}},
        {"an object between body and volume moved",
         [](GameObject*, GameObject*, GameObject* a, GameObject*, SphereCollider*) { a->SetLocalPosition({3.0f, 0.0f, 0.0f}); },
         {3.0f, 10.0f, 2.0f}},
        {"the volume's object moved",
         [](GameObject*, GameObject*, GameObject*, GameObject* f, SphereCollider*) { f->SetLocalPosition({0.0f, 0.0f, -2.0f}); },
         {0.0f, 10.0f, -2.0f}},
        {"the volume's centre set",
         [](GameObject*, GameObject*, GameObject*, GameObject*, SphereCollider* s) { s->SetCenter({1.0f, 0.0f, 0.0f}); },
         {1.0f, 10.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("holder");
        Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
        body.object->SetParent(holder);
        GameObject* arm = GameObject::Create("arm", body.object);
        GameObject* field = GameObject::Create("field", arm);
        field->SetLayer(kBodiesLayer);
        field->SetLocalPosition({0.0f, 0.0f, 2.0f});
        auto* sphere = field->AddComponent<SphereCollider>();
        sphere->SetRadius(0.4f);
        sphere->SetIsTrigger(true);
        // These steps let the body read its chain and come to rest before the change; without them
        // the first read would pick up the new values anyway.
        Steps(3);
        c.set(holder, body.object, arm, field, sphere);
        Steps(1);
        RaycastHit hit;
        // The ray starts 5 above the expected centre and ends 5 below it. The body's own ball of
        // radius 0.5 is at least 2 away to the side, so it cannot be hit in place of the field's.
        EXPECT_TRUE(world->Raycast(c.fieldAt + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f,
                                   1u << kBodiesLayer, &hit));
        EXPECT_EQ(hit.collider, sphere);
        EXPECT_NEAR(hit.point.y, c.fieldAt.y + 0.4f, 1e-4f);
        GameObject::Destroy(holder);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, MovePositionTakesEffectAtTheNextStep) {
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    body.rb->SetIsKinematic(true);
    body.rb->MovePosition({1.0f, 11.0f, 0.0f});
    EXPECT_EQ(body.object->Position(), glm::vec3(0.0f, 10.0f, 0.0f));
    Steps(1);
    EXPECT_EQ(body.object->Position(), glm::vec3(1.0f, 11.0f, 0.0f));
}

TEST_F(RigidbodyTest, ASolidChildVolumeBecomesPartOfTheBodysShape) {
    MakeFloor(2);
    Body body = MakeBody({0.0f, kTop + 3.0f, 0.0f}, 0.5f);
    GameObject* foot = GameObject::Create("foot", body.object);
    foot->SetLocalPosition({0.0f, -2.0f, 0.0f});
    auto* ball = foot->AddComponent<SphereCollider>();
    ball->SetRadius(0.25f);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    // The foot's lowest point starts at 2.75, 0.75 above the floor, and a step at 55 covers 1.815,
    // so six steps leave time to settle.
    Steps(6);
    EXPECT_EQ(ball->AttachedRigidbody(), body.rb);
    // The foot stands on the floor and holds the body 2.25 above it.
    EXPECT_NEAR(body.object->Position().y, kTop + 2.25f, 2e-3f);
    RaycastHit hit;
    const uint32_t bodies = 1u << kBodiesLayer;
    // Two level rays, one at the height of each ball's centre, show that a body of several volumes
    // reports the one actually met.
    ASSERT_TRUE(
        world->Raycast({-5.0f, kTop + 2.25f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, bodies, &hit));
    EXPECT_EQ(hit.collider, body.sphere);
    ASSERT_TRUE(
        world->Raycast({-5.0f, kTop + 0.25f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, bodies, &hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_NEAR(hit.point.x, -0.25f, 1e-3f);

    // Without the foot the body sinks onto its own ball.
    ball->SetEnabled(false);
    Steps(3);
    EXPECT_NEAR(body.object->Position().y, kTop + 0.5f, 2e-3f);
}

TEST_F(RigidbodyTest, ABodyWithoutASolidVolumeTouchesNothingButItsTriggersStillReport) {
    MakeFloor(1);
    Tile zone = MakeTile(10.0f, 0.0f);
    Body body = MakeBody({0.0f, kTop + 0.5f, 0.0f}, 0.5f);
    body.sphere->SetEnabled(false);
    GameObject* sensor = GameObject::Create("sensor", body.object);
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    // Two steps at 55 fall 3.63, from 2.5 to -1.13, straight through the floor whose top is at 2.
    Steps(2);
    EXPECT_LT(body.object->Position().y, kTop - 1.0f);
    body.push->velocity = {0.0f, 0.0f, 0.0f};
    body.object->SetPosition({10.0f, kTop + 0.3f, 0.0f});
    Steps(2);
    // A trigger meets solid volumes as well as triggers: the tile's box and its ball.
    ASSERT_EQ(zone.log->others.size(), 2u);
    // The entry names the trigger's own object, not the body that carries it.
    EXPECT_EQ(zone.log->others[0]->Owner(), sensor);
}

TEST_F(RigidbodyTest, ARigidbodyAddedLaterTakesOverTheStaticColliders) {
    GameObject* crate = GameObject::Create("crate");
    crate->SetPosition({0.0f, 10.0f, 0.0f});
    auto* box = crate->AddComponent<BoxCollider>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* rb = crate->AddComponent<Rigidbody>();
    // The box changes hands as soon as the Rigidbody is added, with no step between.
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    // There is no Push here, so a velocity set once has to last: two steps at 5 give z = 0.33,
    // which is the 10 * kStep of the ray.
    rb->SetVelocity({0.0f, 0.0f, 5.0f});
    rb->SetUseGravity(false);
    Steps(2);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 20.0f, 10.0f * kStep}, {0.0f, -1.0f, 0.0f}, 20.0f,
                               PhysicsWorld::kAllLayers, &hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
}

}  // namespace
}  // namespace arena::test

namespace arena::test {
namespace {

// Bodies crossing tiles that sink away and come back, volumes switching off and on: once the
// first laps have been played, Bullet takes nothing more from the heap.
TEST_F(RigidbodyTest, SteadyPlayTakesNothingFromTheHeapInBullet) {
    std::vector<Tile> floor;
    for (int i = -5; i <= 5; ++i) {
        for (int k = -1; k <= 1; ++k) {
            floor.push_back(MakeTile(2.0f * static_cast<float>(i), 2.0f * static_cast<float>(k)));
        }
    }
    std::vector<Body> bodies;
    for (int k = -1; k <= 1; ++k) {
        bodies.push_back(MakeBody({0.0f, kTop + 0.5f, 2.0f * static_cast<float>(k)}, 0.5f));
        bodies.back().push->velocity = {k == 0 ? -45.0f : 45.0f, -55.0f, 0.0f};
    }
    // Plays 40 steps over 33 tiles: 5 shares no factor with 33, so a lap toggles each tile at
    // least once and seven of them twice. The round shifts the starting tile by 7.
    auto lap = [&](int round) {
        for (int step = 0; step < 40; ++step) {
            for (Body& b : bodies) {
                glm::vec3 p = b.object->Position();
                if (std::abs(p.x) > 8.0f) {
                    b.push->velocity.x = -b.push->velocity.x;
                }
                if (p.y < kTop) {  // fell into a hole: back on top
                    b.object->SetPosition({0.0f, kTop + 0.5f, p.z});
                }
            }
            Tile& t =
                floor[static_cast<size_t>((round * 7 + step * 5) % static_cast<int>(floor.size()))];
            // The box's state before the toggle decides the direction, so a tile alternates
            // between its full height, switched on, and 0.5 lower, switched off.
            const bool away = t.box->Enabled();
            t.box->SetEnabled(!away);
            t.trigger->SetEnabled(!away);
            t.object->SetPosition(t.object->Position() +
                                  glm::vec3(0.0f, away ? -0.5f : 0.5f, 0.0f));
            Steps(1);
        }
    };
    // These 1200 steps warm up the pool, so that it can already hold the blocks that later laps
    // need.
    for (int round = 0; round < 30; ++round) {
        lap(round);
    }
    const long before = BulletMemory::HeapAllocations();
    // A count of zero would let the final comparison pass without measuring anything.
    ASSERT_GT(before, 0) << "Bullet's memory does not go through the recycling pool";
    for (int round = 0; round < 30; ++round) {
        lap(round);
    }
    EXPECT_EQ(BulletMemory::HeapAllocations(), before);
}

}  // namespace
}  // namespace arena::test
