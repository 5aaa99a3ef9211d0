#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A static trigger ball away from any floor, on the default layer.
    Tile MakeZone(const glm::vec3& at, float radius) {
        Tile t;
        t.object = GameObject::Create("zone");
        t.object->SetPosition(at);
        t.trigger = t.object->AddComponent<SphereCollider>();
        t.trigger->SetRadius(radius);
        t.trigger->SetIsTrigger(true);
        t.log = t.object->AddComponent<EntryLog>();
        return t;
    }

    // Sensors on kSensor meet only what is on kTarget, as a bot's landing sensor meets tiles.
    static constexpr int kSensor = 20;
    static constexpr int kTarget = 21;
    void SensorsMeetOnlyTargets() {
        for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
            world->SetLayersCollide(kSensor, layer, layer == kTarget);
        }
    }

    struct WideSensor {
        Body body;
        SphereCollider* sensor = nullptr;
        EntryLog* log = nullptr;
    };
    // A sensor of radius 16 riding on a small body.
    WideSensor MakeWideSensor(const glm::vec3& at) {
        WideSensor w{MakeBody(at, 0.5f)};
        GameObject* sensorObject = GameObject::Create("sensor", w.body.object);
        sensorObject->SetLayer(kSensor);
        w.sensor = sensorObject->AddComponent<SphereCollider>();
        w.sensor->SetRadius(16.0f);
        w.sensor->SetIsTrigger(true);
        w.log = sensorObject->AddComponent<EntryLog>();
        return w;
    }
};

// The entries that testing every ball every step gives: one each time a ball goes from out to in.
struct EntriesByHand {
    explicit EntriesByHand(size_t balls) : count(balls, 0), inside(balls, false) {}
    void See(size_t ball, bool now) {
        if (now && !inside[ball]) {
            ++count[ball];
        }
        inside[ball] = now;
    }
    std::vector<int> count;
    std::vector<bool> inside;
};

TEST_F(TriggerTest, AnEntryIsReportedOncePerCrossingNotWhileStaying) {
    Tile zone = MakeZone({0.0f, 10.0f, 0.0f}, 1.0f);
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    Steps(30);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 1);
    EXPECT_EQ(body.log->CountOf(zone.trigger), 1);

    body.object->SetPosition({5.0f, 10.0f, 0.0f});
    Steps(2);
    body.object->SetPosition({0.5f, 10.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 2);
    EXPECT_EQ(body.log->CountOf(zone.trigger), 2);
}

TEST_F(TriggerTest, BoxesThatOnlyGrazeDoNotCount) {
    // Bounding boxes overlap at a diagonal although the balls stay apart.
    Tile zone = MakeZone({0.0f, 10.0f, 0.0f}, 1.0f);
    MakeBody({1.2f, 10.0f, 1.2f}, 0.5f);
    Steps(5);
    EXPECT_TRUE(zone.log->others.empty());
}

TEST_F(TriggerTest, SwitchedOffCollidersReportNothingAndReportOnceBackOn) {
    Tile zone = MakeZone({0.0f, 10.0f, 0.0f}, 1.0f);
    zone.trigger->SetEnabled(false);
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    Steps(5);
    EXPECT_TRUE(zone.log->others.empty());
    EXPECT_FALSE(zone.trigger->InWorld());

    zone.trigger->SetEnabled(true);
    body.sphere->SetEnabled(false);
    Steps(5);
    EXPECT_TRUE(zone.log->others.empty());

    body.sphere->SetEnabled(true);
    Steps(5);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 1);

    // Off and on again between two steps, still inside: a new entry.
    zone.trigger->SetEnabled(false);
    zone.trigger->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 2);

    body.object->SetActive(false);
    Steps(2);
    body.object->SetActive(true);
    Steps(2);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 3);
}

TEST_F(TriggerTest, ReportsReachBothObjectsAndTheBodyOfAChildVolume) {
    Tile zone = MakeZone({0.0f, 10.0f, 3.0f}, 1.0f);
    zone.object->SetTag("pickup");
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    GameObject* field = GameObject::Create("field", body.object);
    field->SetTag("mag0");
    field->SetLocalPosition({0.0f, 0.0f, 2.5f});
    auto* sphere = field->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    auto* fieldLog = field->AddComponent<EntryLog>();
    Steps(3);

    EXPECT_EQ(sphere->AttachedRigidbody(), body.rb);
    ASSERT_EQ(zone.log->others.size(), 1u);
    EXPECT_EQ(zone.log->others[0], sphere);
    EXPECT_EQ(zone.log->others[0]->Tag(), "mag0");
    ASSERT_EQ(fieldLog->others.size(), 1u);
    EXPECT_EQ(fieldLog->others[0], zone.trigger);
    ASSERT_EQ(body.log->others.size(), 1u);
    EXPECT_EQ(body.log->others[0]->Tag(), "pickup");
}

TEST_F(TriggerTest, ChildVolumesMoveAndGrowWithTheirBody) {
    Tile zone = MakeZone({6.0f, 10.0f, 3.0f}, 0.5f);
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    GameObject* field = GameObject::Create("field", body.object);
    field->SetLocalPosition({0.0f, 0.0f, 2.0f});
    auto* sphere = field->AddComponent<SphereCollider>();
    sphere->SetRadius(0.4f);
    sphere->SetIsTrigger(true);
    Steps(2);
    body.object->SetPosition({6.0f, 10.0f, 0.0f});
    Steps(2);
    EXPECT_TRUE(zone.log->others.empty()) << "field at z 2 stays clear of the zone at z 3";

    // Grown 1.5 times, the field sits at z 3 and reaches the zone.
    body.object->SetLocalScale(glm::vec3(1.5f));
    Steps(2);
    EXPECT_EQ(zone.log->CountOf(sphere), 1);
}

// A static ball moved by game code to where no ball ever stood (a pickup pulled off the floor)
// still meets bodies there and is still seen by rays, and again once back.
TEST_F(TriggerTest, AStaticBallMovedFarAwayStillMeetsBodiesAndRays) {
    Tile zone = MakeZone({0.0f, 10.0f, 0.0f}, 1.0f);
    Body body = MakeBody({60.0f, 10.0f, 40.0f}, 0.5f);
    Steps(2);
    EXPECT_TRUE(zone.log->others.empty());
    zone.object->SetPosition({60.5f, 10.0f, 40.0f});
    Steps(2);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 1);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({60.5f, 20.0f, 40.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                               1u << kDefaultLayer, &hit));
    EXPECT_EQ(hit.collider, zone.trigger);
    zone.object->SetPosition({0.0f, 10.0f, 0.0f});
    Steps(2);
    body.object->SetPosition({0.3f, 10.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(zone.log->CountOf(body.sphere), 2);
}

// Volumes that are off while their object moves (a sunk tile's) are not followed; they must
// still be where their objects are once back on, and so must a volume added later below such an
// object and then moved on its own.
TEST_F(TriggerTest, VolumesSwitchedOffWhileTheirObjectMovedComeBackInPlace) {
    Tile zone = MakeZone({0.0f, 10.0f, 0.0f}, 1.0f);
    zone.trigger->SetEnabled(false);
    for (int i = 1; i <= 5; ++i) {
        zone.object->SetPosition({4.0f * static_cast<float>(i), 10.0f, 0.0f});
        Steps(1);
    }
    zone.trigger->SetEnabled(true);
    GameObject* child = GameObject::Create("mark", zone.object);
    child->SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* mark = child->AddComponent<SphereCollider>();
    mark->SetRadius(0.5f);
    mark->SetIsTrigger(true);
    Steps(1);
    child->SetLocalPosition({0.0f, 0.0f, 6.0f});
    Steps(1);
    const struct {
        glm::vec3 from;
        Collider* expected;
    } rays[] = {{{20.0f, 20.0f, 0.0f}, zone.trigger}, {{20.0f, 20.0f, 6.0f}, mark}};
    for (const auto& ray : rays) {
        RaycastHit hit;
        ASSERT_TRUE(world->Raycast(ray.from, {0.0f, -1.0f, 0.0f}, 20.0f, 1u << kDefaultLayer, &hit))
            << ray.from.z;
        EXPECT_EQ(hit.collider, ray.expected);
        EXPECT_NEAR(hit.point.y, ray.expected == mark ? 10.5f : 11.0f, 1e-4f);
    }
}

// A trigger riding on a body stays out of Bullet while nothing there is on a layer it meets;
// it must still be hit by rays, and must meet a volume that comes later.
TEST_F(TriggerTest, ASensorWithNothingToMeetInBulletStillSeesRaysAndLaterVolumes) {
    SensorsMeetOnlyTargets();
    Body body = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    GameObject* sensorObject = GameObject::Create("sensor", body.object);
    sensorObject->SetLayer(kSensor);
    sensorObject->SetLocalPosition({0.0f, 0.0f, 3.0f});
    auto* sensor = sensorObject->AddComponent<BoxCollider>();
    sensor->SetSize({2.0f, 2.0f, 2.0f});
    sensor->SetIsTrigger(true);
    auto* sensorLog = sensorObject->AddComponent<EntryLog>();
    Steps(2);
    const int volumes = world->CollisionObjectCount();
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0.0f, 20.0f, 3.5f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u << kSensor, &hit));
    EXPECT_EQ(hit.collider, sensor);
    EXPECT_NEAR(hit.point.y, 11.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    // A turned solid box on the target layer (it stays in Bullet) where the sensor is.
    GameObject* target = GameObject::Create("target");
    target->SetLayer(kTarget);
    target->SetPosition({0.0f, 10.0f, 4.0f});
    target->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto* box = target->AddComponent<BoxCollider>();
    Steps(2);
    EXPECT_EQ(sensorLog->CountOf(box), 1);
    EXPECT_EQ(world->CollisionObjectCount(), volumes + 1);

    // Gone again, and back: a second entry.
    box->SetEnabled(false);
    Steps(2);
    box->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(sensorLog->CountOf(box), 2);
}

// A static trigger box (an arena's fall volume) is met directly, not through Bullet: a ball
// sinking into it is reported once, in the step that starts with it reaching in, and not before;
// a ball just past a turned box's corner, inside the box's bounds, is not; rays see both boxes.
TEST_F(TriggerTest, ATriggerBoxReportsABallTheStepItReachesInAndRaysSeeIt) {
    GameObject* volume = GameObject::Create("fall");
    volume->SetPosition({0.0f, -5.0f, 0.0f});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({40.0f, 2.0f, 40.0f});  // top at y = -4
    box->SetIsTrigger(true);
    auto* boxLog = volume->AddComponent<EntryLog>();
    GameObject* turnedVolume = GameObject::Create("turned");
    turnedVolume->SetPosition({60.0f, 0.0f, 0.0f});
    turnedVolume->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto* turned = turnedVolume->AddComponent<BoxCollider>();
    turned->SetSize({4.0f, 4.0f, 4.0f});  // seen from above, a square standing on corners at 2.83
    turned->SetIsTrigger(true);
    auto* turnedLog = turnedVolume->AddComponent<EntryLog>();

    Body faller = MakeBody({0.0f, 0.0f, 0.0f}, 0.5f);
    faller.push->velocity = {0.0f, -3.0f, 0.0f};
    Body beside = MakeBody({60.0f + 1.9f, 0.0f, 1.9f}, 0.5f);  // 0.69 off the side: clear of it
    Body inCorner = MakeBody({60.0f + 2.6f, 0.0f, 0.0f}, 0.5f);  // its centre inside the corner
    float before = faller.object->Position().y;
    int steps = 0;
    while (boxLog->others.empty() && steps < 100) {
        before = faller.object->Position().y;
        Steps(1);
        ++steps;
    }
    ASSERT_EQ(boxLog->CountOf(faller.sphere), 1);
    EXPECT_LT(before - 0.5f, -4.0f) << "reported before the ball reached in";
    EXPECT_GT(before - 0.5f + 3.0f * kStep, -4.0f) << "reported a step late";
    EXPECT_EQ(faller.log->CountOf(box), 1);
    Steps(10);
    EXPECT_EQ(boxLog->CountOf(faller.sphere), 1) << "staying inside is no new entry";
    EXPECT_EQ(turnedLog->CountOf(beside.sphere), 0);
    EXPECT_EQ(turnedLog->CountOf(inCorner.sphere), 1);

    const struct {
        glm::vec3 from;
        bool triggers;
        const Collider* expect;
        float y;
    } rays[] = {{{10.0f, 20.0f, 10.0f}, true, box, -4.0f},
                {{10.0f, 20.0f, 10.0f}, false, nullptr, 0.0f},
                {{10.0f, -4.5f, 10.0f}, true, nullptr, 0.0f},  // starts inside
                {{60.0f + 2.7f, 20.0f, 0.0f}, true, turned, 2.0f},
                {{60.0f + 2.0f, 20.0f, 2.0f}, true, nullptr, 0.0f}};  // past the turned box's side
    for (const auto& ray : rays) {
        RaycastHit hit;
        const bool found = world->Raycast(ray.from, {0.0f, -1.0f, 0.0f}, 40.0f,
                                          1u << kDefaultLayer, &hit, ray.triggers);
        EXPECT_EQ(found ? hit.collider : nullptr, ray.expect) << ray.from.x << "," << ray.from.y;
        if (found) {
            EXPECT_NEAR(hit.point.y, ray.y, 1e-4f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        }
    }
}

// A landing sensor reaches over hundreds of balls and keeps what it overlaps between steps; its
// entries must still be those of testing every ball every step. The sensor runs out along a row
// of balls and back, standing at each end; balls beside the row sink and snap back up; one ball
// and then the sensor are switched off for a few steps. The expected entries come from testing
// every ball each step.
TEST_F(TriggerTest, AWideSensorReportsWhatTestingEveryBallEveryStepWould) {
    constexpr float kReach = 16.0f + 1.0f;
    SensorsMeetOnlyTargets();
    WideSensor wide = MakeWideSensor({0.25f, 10.0f, 0.0f});
    GameObject* mover = wide.body.object;
    SphereCollider* sensor = wide.sensor;
    EntryLog* sensorLog = wide.log;

    std::vector<Tile> balls;
    std::vector<glm::vec3> homes;
    for (int i = -6; i <= 16; ++i) {
        homes.push_back({3.0f * static_cast<float>(i), 10.0f, 0.0f});
    }
    const size_t firstSinking = homes.size();
    for (int k = 0; k < 4; ++k) {
        homes.push_back({6.0f * static_cast<float>(k), 10.0f, 8.2f});
    }
    for (const glm::vec3& home : homes) {
        balls.push_back(MakeZone(home, 1.0f));
        balls.back().object->SetLayer(kTarget);
    }
    const size_t switched = 8;
    const auto indexOf = [&](const Collider* c) {
        return std::find_if(balls.begin(), balls.end(), [c](const Tile& t) { return t.trigger == c; }) -
               balls.begin();
    };

    EntriesByHand expected(balls.size());
    constexpr int kFrames = 160;
    for (int f = 0; f < kFrames; ++f) {
        // Out for 40 steps, standing, back, standing.
        const float out = static_cast<float>(std::clamp(f < 80 ? f : 120 - f, 0, 40));
        const glm::vec3 at(0.25f + 0.5f * out, 10.0f, 0.0f);
        mover->SetPosition(at);
        const float sunk = 0.79f * static_cast<float>(f % 30);
        for (size_t i = firstSinking; i < balls.size(); ++i) {
            balls[i].object->SetPosition(homes[i] - glm::vec3(0.0f, sunk, 0.0f));
        }
        balls[switched].trigger->SetEnabled(f < 30 || f >= 33);
        const bool sensorOn = f < 70 || f >= 73;
        sensor->SetEnabled(sensorOn);
        for (size_t i = 0; i < balls.size(); ++i) {
            const glm::vec3 center = balls[i].object->Position();
            const float distance = glm::length(center - at);
            ASSERT_GT(std::abs(distance - kReach), 0.01f) << "ball " << i << " frame " << f;
            expected.See(i, sensorOn && balls[i].trigger->Enabled() && distance < kReach);
        }
        const size_t before = sensorLog->others.size();
        rt.Frame(kStep);
        // Entries of one step come in the order the balls were made.
        for (size_t e = before + 1; e < sensorLog->others.size(); ++e) {
            EXPECT_LT(indexOf(sensorLog->others[e - 1]), indexOf(sensorLog->others[e])) << "frame " << f;
        }
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        EXPECT_EQ(sensorLog->CountOf(balls[i].trigger), expected.count[i]) << "ball " << i;
    }
    EXPECT_GT(expected.count[switched], 1);
    EXPECT_GT(expected.count[firstSinking], 1);
}

// The same over a field, as a bot's landing sensor goes: it wanders across in every direction,
// rises and sinks, turns back over where it was, and is off for a few steps; balls are lowered
// and put back, or switched off and on, at times of their own, so some move while the sensor is
// far from where it last looked.
TEST_F(TriggerTest, AWideSensorWanderingOverAFieldReportsWhatTestingEveryBallEveryStepWould) {
    constexpr float kReach = 16.0f + 1.0f;
    constexpr int kSide = 25;
    SensorsMeetOnlyTargets();
    WideSensor wide = MakeWideSensor({0.0f, 10.0f, 0.0f});
    GameObject* mover = wide.body.object;
    SphereCollider* sensor = wide.sensor;
    EntryLog* sensorLog = wide.log;

    struct Ball {
        Tile tile;
        glm::vec3 home;
        int lowered;   // steps in 37 that it spends lowered, from its own start
        int switched;  // steps in 29 that it spends off
        int phase;
    };
    std::vector<Ball> balls;
    for (int i = 0; i < kSide; ++i) {
        for (int k = 0; k < kSide; ++k) {
            const glm::vec3 home(2.0f * static_cast<float>(i - kSide / 2), 10.0f,
                                 2.0f * static_cast<float>(k - kSide / 2));
            Ball b{MakeZone(home, 1.0f), home, (i * 7 + k * 3) % 11 == 0 ? 10 : 0,
                   (i + k) % 13 == 0 ? 4 : 0, (i * 5 + k) % 37};
            b.tile.object->SetLayer(kTarget);
            balls.push_back(b);
        }
    }
    EntriesByHand expected(balls.size());
    std::vector<bool> borderline(balls.size(), false);
    for (int f = 0; f < 240; ++f) {
        const float t = static_cast<float>(f);
        // A slow sweep, and a quick shake that goes a few units and back within a few steps.
        const glm::vec3 at(14.0f * std::sin(0.051f * t) + 3.0f * std::sin(1.1f * t),
                           10.0f + 3.0f * std::sin(0.09f * t),
                           12.0f * std::sin(0.037f * t + 1.0f) + 3.0f * std::cos(0.83f * t));
        mover->SetPosition(at);
        const bool sensorOn = f < 150 || f >= 153;
        sensor->SetEnabled(sensorOn);
        for (size_t i = 0; i < balls.size(); ++i) {
            Ball& b = balls[i];
            const bool lowered = (f + b.phase) % 37 < b.lowered;
            b.tile.object->SetPosition(b.home - glm::vec3(0.0f, lowered ? 3.0f : 0.0f, 0.0f));
            b.tile.trigger->SetEnabled((f + b.phase) % 29 >= b.switched);
            const float distance = glm::length(b.tile.object->Position() - at);
            // Too close to call here: the world's arithmetic decides.
            borderline[i] = borderline[i] || std::abs(distance - kReach) < 1e-3f;
            expected.See(i, sensorOn && b.tile.trigger->Enabled() && distance < kReach);
        }
        rt.Frame(kStep);
    }
    int entries = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
        if (!borderline[i]) {
            EXPECT_EQ(sensorLog->CountOf(balls[i].tile.trigger), expected.count[i]) << "ball " << i;
            entries += expected.count[i];
        }
    }
    EXPECT_GT(entries, 1000);
}

TEST_F(TriggerTest, TwoStaticVolumesOrTwoBodiesNeverMeet) {
    Tile a = MakeZone({0.0f, 10.0f, 0.0f}, 1.0f);
    Tile b = MakeZone({0.5f, 10.0f, 0.0f}, 1.0f);
    Body one = MakeBody({20.0f, 10.0f, 0.0f}, 0.5f);
    Body two = MakeBody({20.5f, 10.0f, 0.0f}, 0.5f);
    two.sphere->SetIsTrigger(true);
    Steps(5);
    EXPECT_TRUE(a.log->others.empty());
    EXPECT_TRUE(b.log->others.empty());
    EXPECT_TRUE(one.log->others.empty());

    // The matrix decides: bodies meet once their layers are allowed to.
    world->SetLayersCollide(kBodiesLayer, kBodiesLayer, true);
    Steps(2);
    EXPECT_EQ(one.log->CountOf(two.sphere), 1);
    EXPECT_EQ(two.log->CountOf(one.sphere), 1);

    // A finished body meets no body.
    one.object->SetLayer(kFinishedLayer);
    two.object->SetPosition({40.0f, 10.0f, 0.0f});
    Steps(2);
    two.object->SetPosition({20.5f, 10.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(one.log->CountOf(two.sphere), 1);
}

// The first toucher switches the volume off, as a floor tile does: a second body entering in
// the same step gets nothing.
class SwitchOffOnEntry : public Component {
public:
    SphereCollider* volume = nullptr;
    int entries = 0;
    void OnTriggerEnter(Collider*) override {
        ++entries;
        volume->SetEnabled(false);
        SetEnabled(true);
    }
};

TEST_F(TriggerTest, AVolumeSwitchedOffByItsHandlerTakesNoSecondEntry) {
    Tile tile = MakeTile(0.0f, 0.0f);
    auto* handler = tile.object->AddComponent<SwitchOffOnEntry>();
    handler->volume = tile.trigger;
    handler->SetEnabled(false);  // reports reach components whose flag is clear
    Body a = MakeBody({-0.3f, kTop + 0.5f, 0.0f}, 0.5f);
    Body b = MakeBody({0.3f, kTop + 0.5f, 0.0f}, 0.5f);
    Steps(3);
    EXPECT_EQ(handler->entries, 1);
    EXPECT_TRUE(handler->Enabled());
    EXPECT_EQ(a.log->others.size() + b.log->others.size(), 1u);
}

// Destroys objects from inside a report.
class DestroyOnEntry : public Component {
public:
    GameObject* victim = nullptr;
    void OnTriggerEnter(Collider* other) override {
        GameObject::Destroy(other->AttachedRigidbody() != nullptr
                                ? other->AttachedRigidbody()->Owner()
                                : other->Owner());
        if (victim != nullptr) {
            GameObject::Destroy(victim);
        }
    }
};

TEST_F(TriggerTest, DestroyingObjectsWithCollidersMidRunIsSafe) {
    std::vector<Tile> floor = MakeFloor(2);
    Tile zone = MakeZone({0.0f, 3.0f, 0.0f}, 0.8f);
    auto* killer = zone.object->AddComponent<DestroyOnEntry>();
    killer->victim = floor[12].object;  // the tile under the zone
    Body doomed = MakeBody({0.0f, kTop + 0.5f, 0.0f}, 0.5f);
    GameObject* child = GameObject::Create("child", doomed.object);
    child->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Body rider = MakeBody({2.0f, kTop + 0.5f, 2.0f}, 0.5f);
    rider.push->velocity = {0.0f, -55.0f, 0.0f};
    Steps(3);
    EXPECT_EQ(rt.Find("body"), rider.object);

    // The tile the second body stands on goes while the body is pressed onto it.
    GameObject::Destroy(floor[18].object);
    Steps(4);
    EXPECT_LT(rider.object->Position().y, kTop - 3.0f);
    GameObject::Destroy(rider.object);
    GameObject::Destroy(zone.object);
    Steps(3);
    EXPECT_EQ(world->CollisionObjectCount(), static_cast<int>(floor.size()) - 2);
}

}  // namespace
}  // namespace arena::test
