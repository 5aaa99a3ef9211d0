// The physics layer alone under arena load: a square of tiles (a solid top and
// two trigger volumes each), seven bodies sliding on their lanes at the game's
// speeds and turning at the border, and 50 tiles at a time sinking away,
// dropping out while sunk and coming back. One iteration is one physics step
// of 0.033 s (one frame). A headless match runs about 3,900 steps and has to
// take well under a quarter of a second in all, so the floor's share per step
// must stay in the tens of microseconds.
//
// The counter allocs/step counts every heap allocation during the timed steps
// (operator new, and the blocks Bullet's recycled memory had to take from the
// heap): after warm-up it must be 0.
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"
#include "game/arena/PhysicsLayers.h"

namespace {

using namespace arena;

constexpr float kStep = 0.033f;
constexpr int kTilesLayer = PhysicsLayers::kTiles;
constexpr int kBodiesLayer = PhysicsLayers::kBodies;
constexpr int kFieldLayer = 11;     // magnet fields: meet pickups only (none here)
constexpr int kTileJumpLayer = 16;  // the tiles' second volume: met only by landing sensors

uint32_t gSeed = 12345;
int Next(int bound) {
    gSeed = gSeed * 1664525u + 1013904223u;
    return static_cast<int>((gSeed >> 8) % static_cast<uint32_t>(bound));
}

// Drives a body as the game does: a set velocity every tick, lane alignment by moving the
// object, and a turn back at the border.
class Slide : public Component {
public:
    float limit = 0.0f;
    glm::vec3 velocity{0.0f};
    void FixedUpdate() override {
        GameObject* o = Owner();
        glm::vec3 p = o->Position();
        if (p.y < -10.0f) {
            // Fallen through a hole: back on the floor, as after a respawn.
            p = glm::vec3(static_cast<float>(2 * (Next(7) - 3)), 5.0f,
                          static_cast<float>(2 * (Next(7) - 3)));
        }
        if ((velocity.x > 0.0f && p.x > limit) || (velocity.x < 0.0f && p.x < -limit) ||
            (velocity.z > 0.0f && p.z > limit) || (velocity.z < 0.0f && p.z < -limit)) {
            velocity = -velocity;
            velocity.y = -55.0f;
        }
        if (velocity.x != 0.0f) {
            p.z = std::round(p.z * 0.5f) * 2.0f;
        } else {
            p.x = std::round(p.x * 0.5f) * 2.0f;
        }
        o->SetPosition(p);
        o->GetComponent<Rigidbody>()->SetVelocity(velocity);
    }
};

struct Sinker {
    GameObject* tile = nullptr;
    BoxCollider* box = nullptr;
    SphereCollider* col = nullptr;
    SphereCollider* colJump = nullptr;
    int away = 0;  // steps left while sunk
};

class Arena {
public:
    explicit Arena(int side) {
        Log::SetQuiet(true);
        Time::SetFixedDeltaTime(kStep);
        Time::SetMaximumDeltaTime(kStep);
        world = rt.AddSystem(std::make_unique<PhysicsWorld>());
        for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
            world->SetLayersCollide(kFieldLayer, layer, layer == 12);
            world->SetLayersCollide(kTileJumpLayer, layer, layer == 14);
        }
        world->SetLayersCollide(kBodiesLayer, kBodiesLayer, false);  // bodies pass through bodies, as in play
        const float half = static_cast<float>(side - 1);
        for (int i = 0; i < side; ++i) {
            for (int k = 0; k < side; ++k) {
                tiles.push_back(MakeTile(2.0f * static_cast<float>(i) - half,
                                         2.0f * static_cast<float>(k) - half));
            }
        }
        for (int b = 0; b < 7; ++b) {
            const float lane = 2.0f * static_cast<float>(b - 3);
            const bool alongX = b % 2 == 0;
            const glm::vec3 at = alongX ? glm::vec3(0.0f, 2.5f, lane) : glm::vec3(lane, 2.5f, 0.0f);
            const glm::vec3 v =
                alongX ? glm::vec3(45.0f, -55.0f, 0.0f) : glm::vec3(0.0f, -55.0f, -45.0f);
            MakeBody(b, at, v, half - 3.0f);
        }
        for (int s = 0; s < 50; ++s) {
            StartSinking(s);
        }
    }

    void Step() {
        for (size_t i = 0; i < sinking.size(); ++i) {
            Sinker& s = sinking[i];
            if (s.away > 0) {
                if (--s.away == 0) {
                    s.tile->SetPosition(
                        glm::vec3(s.tile->Position().x, 2.0f, s.tile->Position().z));
                    s.box->SetEnabled(true);
                    s.col->SetEnabled(true);
                    s.colJump->SetEnabled(true);
                    StartSinking(i);
                }
                continue;
            }
            glm::vec3 p = s.tile->Position();
            p.y -= 0.1f;
            s.tile->SetPosition(p);
            if (p.y <= -2.0f) {
                s.box->SetEnabled(false);  // out of play while sunk
                s.away = 30;
            }
        }
        rt.Frame(kStep);
    }

    Runtime rt;
    PhysicsWorld* world = nullptr;

private:
    struct Tile {
        GameObject* object;
        BoxCollider* box;
        SphereCollider* col;
        SphereCollider* colJump;
    };

    Tile MakeTile(float x, float z) {
        GameObject* tile = GameObject::Create("tile");
        tile->SetLayer(kTilesLayer);
        tile->SetPosition({x, 2.0f, z});
        auto* box = tile->AddComponent<BoxCollider>();
        box->SetSize({2.0f, 1.0f, 2.0f});
        box->SetCenter({0.0f, -0.5f, 0.0f});
        auto* col = tile->AddComponent<SphereCollider>();
        col->SetRadius(1.1f);
        col->SetIsTrigger(true);
        GameObject* jump = GameObject::Create("jump", tile);
        jump->SetLayer(kTileJumpLayer);
        auto* colJump = jump->AddComponent<SphereCollider>();
        colJump->SetRadius(1.0f);
        colJump->SetIsTrigger(true);
        return {tile, box, col, colJump};
    }

    void MakeBody(int id, const glm::vec3& at, const glm::vec3& velocity, float limit) {
        GameObject* body = GameObject::Create("body");
        body->SetTag(std::to_string(id));
        body->SetLayer(kBodiesLayer);
        body->SetPosition(at);
        body->AddComponent<Rigidbody>()->SetUseGravity(false);
        body->AddComponent<SphereCollider>()->SetRadius(0.5f);
        GameObject* field = GameObject::Create("field", body);
        field->SetLayer(kFieldLayer);
        auto* sphere = field->AddComponent<SphereCollider>();
        sphere->SetRadius(7.0f);
        sphere->SetIsTrigger(true);
        sphere->SetEnabled(false);  // on only while a magnet is held
        auto* slide = body->AddComponent<Slide>();
        slide->velocity = velocity;
        slide->limit = limit;
    }

    // A random tile (not one already away) starts down, its volumes off as after a touch.
    void StartSinking(size_t slot) {
        const Tile& t = tiles[static_cast<size_t>(Next(static_cast<int>(tiles.size())))];
        if (slot >= sinking.size()) {
            sinking.resize(slot + 1);
        }
        for (const Sinker& other : sinking) {
            if (other.tile == t.object) {
                return StartSinking(slot);
            }
        }
        sinking[slot] = {t.object, t.box, t.col, t.colJump, 0};
        t.col->SetEnabled(false);
        t.colJump->SetEnabled(false);
    }

    std::vector<Tile> tiles;
    std::vector<Sinker> sinking;
};

// Out of line so that a profiler can tell the timed steps from the warm-up.
[[gnu::noinline]] void TimedStep(Arena& arena) {
    arena.Step();
}

void BM_ArenaStep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) {
        arena.Step();
    }
    const long entriesBefore = arena.world->TriggerEntryCount();
    const test::AllocationCounter counter;
    const long bulletBefore = BulletMemory::HeapAllocations();
    for (auto _ : state) {
        TimedStep(arena);
    }
    state.counters["allocs/step"] = benchmark::Counter(
        static_cast<double>(counter.Count() + BulletMemory::HeapAllocations() - bulletBefore),
        benchmark::Counter::kAvgIterations);
    state.counters["entries/step"] =
        benchmark::Counter(static_cast<double>(arena.world->TriggerEntryCount() - entriesBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["objects"] = arena.world->CollisionObjectCount();
}
BENCHMARK(BM_ArenaStep)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
