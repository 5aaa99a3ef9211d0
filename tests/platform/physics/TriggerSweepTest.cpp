#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

// Sensors on kSensor meet only what is on kTarget, as a bot's landing sensor meets tiles.
constexpr int kSensor = 20;
constexpr int kTarget = 21;

// Where each reported ball's object stood, and the step.
class SpotLog : public Component {
public:
    struct Spot {
        glm::vec3 position;
        long step;
    };
    std::vector<Spot> spots;
    void OnTriggerEnter(Collider* other) override {
        spots.push_back({other->Owner()->Position(), PhysicsWorld::Current()->ReportingOrder().step});
    }
};

// Switches its ball off when a body touches it, from inside the report, as a touched tile does.
class OffWhenTouched : public Component {
public:
    SphereCollider* ball = nullptr;
    void OnTriggerEnter(Collider* other) override {
        if (other->AttachedRigidbody() != nullptr && other->Owner()->Layer() == kBodiesLayer) {
            ball->SetEnabled(false);
        }
    }
};

class TriggerSweepTest : public PhysicsFixture {
protected:
    void SensorsMeetOnlyTargets() {
        for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
            world->SetLayersCollide(kSensor, layer, layer == kTarget);
        }
    }
    SphereCollider* MakeSensor(GameObject* carrier, bool sweeps) {
        GameObject* object = GameObject::Create(sweeps ? "sweeping" : "reporting", carrier);
        object->SetLayer(kSensor);
        auto* sensor = object->AddComponent<SphereCollider>();
        sensor->SetSweeps(sweeps);
        sensor->SetRadius(16.0f);
        sensor->SetIsTrigger(true);
        return sensor;
    }
};

// Over a field of balls that sink, switch off and on, and are switched off by a body touching
// them in the middle of the reports, with the sensors off for a few steps in each jump, a
// sweeping sensor lists what a reporting twin on the same path is told: each of its entries is
// one the twin got, and each entry the twin got comes at or after one listed for the same place.
// The nearest spot at the end of each jump is the same.
TEST_F(TriggerSweepTest, ASweepListsTheEntriesAReportingTwinGetsAndTheSameNearestSpot) {
    SensorsMeetOnlyTargets();
    // Reports come in the order of the colliders' ids: one toucher's reports come before the
    // sensors' with the same ball (its touch voids their entry), the other's after.
    world->SetLayersCollide(kFinishedLayer, kTarget, false);
    Body early = MakeBody({0.0f, 2.5f, 0.0f}, 0.6f);
    Body carrier = MakeBody({0.0f, 10.0f, 0.0f}, 0.5f);
    carrier.object->SetLayer(kFinishedLayer);
    SphereCollider* sweeping = MakeSensor(carrier.object, true);
    SphereCollider* reporting = MakeSensor(carrier.object, false);
    auto* log = reporting->Owner()->AddComponent<SpotLog>();
    sweeping->SetEnabled(false);
    reporting->SetEnabled(false);

    constexpr int kSide = 25;
    struct Ball {
        GameObject* object;
        SphereCollider* volume;
        glm::vec3 home;
        int phase;
    };
    std::vector<Ball> balls;
    for (int i = 0; i < kSide; ++i) {
        for (int k = 0; k < kSide; ++k) {
            const glm::vec3 home(2.0f * static_cast<float>(i - kSide / 2), 2.0f,
                                 2.0f * static_cast<float>(k - kSide / 2));
            GameObject* object = GameObject::Create("ball");
            object->SetLayer(kTarget);
            object->SetPosition(home);
            auto* volume = object->AddComponent<SphereCollider>();
            volume->SetRadius(1.0f);
            volume->SetIsTrigger(true);
            object->AddComponent<OffWhenTouched>()->ball = volume;
            balls.push_back({object, volume, home, (i * 7 + k * 3) % 41});
        }
    }
    Body late = MakeBody({0.0f, 2.5f, 0.0f}, 0.6f);

    std::vector<SweptEntry> swept;
    int jumps = 0;
    int listed = 0;
    for (int f = 0; f < 400; ++f) {
        const int inJump = f % 25;
        const float t = static_cast<float>(f);
        // Each jump rises from the floor while drifting; every other one the sensors stay on
        // across the restart.
        carrier.object->SetPosition({12.0f * std::sin(0.031f * t) + 0.3f * static_cast<float>(inJump),
                                     3.0f + 0.7f * static_cast<float>(inJump),
                                     10.0f * std::sin(0.023f * t + 1.0f)});
        early.object->SetPosition({9.0f * std::sin(0.07f * t), 2.5f, 9.0f * std::cos(0.05f * t)});
        late.object->SetPosition({8.0f * std::cos(0.06f * t), 2.5f, 7.0f * std::sin(0.08f * t)});
        for (Ball& b : balls) {
            const int p = (f + b.phase) % 41;
            b.object->SetPosition(p < 6 ? b.home - glm::vec3(0.0f, 0.4f * static_cast<float>(p), 0.0f)
                                        : b.home);
            if (p == 20 || p == 33) {
                b.volume->SetEnabled(p == 20);  // off at 33, back at 20; touched ones come back too
            }
        }
        if (inJump == 0) {
            world->RestartSweep(sweeping);
            log->spots.clear();
            sweeping->SetEnabled(true);  // still on after an odd jump
            reporting->SetEnabled(true);
        }
        if (inJump == 9 || inJump == 12) {
            // A blip off and back on in the middle of a jump: what it still overlaps enters again.
            sweeping->SetEnabled(inJump == 12);
            reporting->SetEnabled(inJump == 12);
        }
        rt.Frame(kStep);
        if (inJump != 20) {
            continue;
        }
        if ((f / 25) % 2 == 0) {
            sweeping->SetEnabled(false);
            reporting->SetEnabled(false);
        }
        world->SweptEntries(sweeping, &swept);
        ++jumps;
        listed += static_cast<int>(swept.size());
        for (const SweptEntry& e : swept) {
            const bool reported = std::any_of(log->spots.begin(), log->spots.end(), [&](const SpotLog::Spot& s) {
                return s.position == e.position && s.step == e.order.step;
            });
            EXPECT_TRUE(reported) << "jump " << jumps << ": listed at step " << e.order.step;
        }
        for (const SpotLog::Spot& s : log->spots) {
            const bool listedBefore = std::any_of(swept.begin(), swept.end(), [&](const SweptEntry& e) {
                return s.position == e.position && e.order.step <= s.step;
            });
            EXPECT_TRUE(listedBefore) << "jump " << jumps << ": reported at step " << s.step;
        }
        // The steering's choice: the nearest, of two as near the first.
        const glm::vec3 own = carrier.object->Position();
        float best = 1e9f;
        glm::vec3 fromReports(0.0f);
        for (const SpotLog::Spot& s : log->spots) {
            if (glm::distance(own, s.position) < best) {
                best = glm::distance(own, s.position);
                fromReports = s.position;
            }
        }
        best = 1e9f;
        EntryOrder first;
        glm::vec3 fromSweep(0.0f);
        for (const SweptEntry& e : swept) {
            const float d = glm::distance(own, e.position);
            if (d < best || (d == best && e.order < first)) {
                best = d;
                first = e.order;
                fromSweep = e.position;
            }
        }
        EXPECT_EQ(fromSweep, fromReports) << "jump " << jumps;
        SweptEntry nearest;
        ASSERT_EQ(world->NearestSwept(sweeping, own, &nearest), !swept.empty());
        if (!swept.empty()) {
            EXPECT_EQ(nearest.position, fromReports) << "jump " << jumps;
            EXPECT_EQ(nearest.order.step, first.step) << "jump " << jumps;
        }
    }
    EXPECT_EQ(jumps, 16);
    EXPECT_GT(listed, 16 * 100);
}

}  // namespace
}  // namespace arena::test
