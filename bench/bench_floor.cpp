// The floor under load: the real arena "map1" with seven bodies sliding over
// it at top speed in every direction, touching tiles (which sink and return),
// collecting gems and pulling them with magnet fields. One iteration is one
// frame of 1/60 s of game time (about one physics step), so the figure times
// the floor's share of a match: a whole match is 7,200 such frames, and it
// must run in well under 0.24 s to keep 500 times real time.
#include <memory>

#include <benchmark/benchmark.h>

#include "content/SceneCatalog.h"
#include "content/arena/ArenaLayout.h"
#include "game/arena/PhysicsLayers.h"
#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

using namespace arena;

struct Slider {
    Rigidbody* body = nullptr;
    glm::vec3 velocity{0.0f};
};

// A body of the arena's size with a magnet field, sliding on its lane.
Slider MakeSlider(int id, const glm::vec3& position, const glm::vec3& velocity) {
    const std::string tag = std::to_string(id);
    GameObject* object = GameObject::Create("Slider" + tag);
    object->SetTag(tag);
    object->SetLayer(PhysicsLayers::kBodies);
    object->SetPosition(position);
    auto* rb = object->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    object->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* field = GameObject::Create("Field", object);
    field->SetTag("mag" + tag);
    field->SetLayer(PhysicsLayers::kMagnetField);
    auto* sphere = field->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(7.0f);
    return {rb, velocity};
}

// Turns a slider round at the border and keeps it on the tile tops, whatever sank under it.
void Steer(Slider& slider, const ArenaLayout& floor) {
    glm::vec3 p = slider.body->Owner()->Position();
    const glm::vec3 low = floor.TilePosition(1, 1);
    const glm::vec3 high = floor.TilePosition(floor.columns - 2, floor.rows - 2);
    if ((p.x < low.x && slider.velocity.x < 0.0f) || (p.x > high.x && slider.velocity.x > 0.0f)) {
        slider.velocity.x = -slider.velocity.x;
    }
    if ((p.z < low.z && slider.velocity.z < 0.0f) || (p.z > high.z && slider.velocity.z > 0.0f)) {
        slider.velocity.z = -slider.velocity.z;
    }
    if (p.y < 2.4f) {
        p.y = 2.5f;
        slider.body->Owner()->SetPosition(p);
    }
    slider.body->SetVelocity(slider.velocity);
}

void BM_FloorUnderSevenBodies(benchmark::State& state) {
    Log::SetQuiet(true);
    static const test::TempDir folder;  // nothing of the run lands in the shared temporary folder
    DataDirectory::Set(folder.Path());
    Runtime rt;
    Random::InitState(7);
    rt.AddSystem(std::make_unique<PhysicsWorld>());
    SceneCatalog::RegisterAll(rt);
    rt.LoadScene("start");
    for (int i = 0; i < 5; ++i) {
        rt.Frame(1.0f / 60.0f);
    }
    const ArenaLayout& floor = ArenaLayout::Game();
    std::vector<Slider> sliders;
    for (int id = 0; id < 7; ++id) {
        const int lane = 3 + id * 3;
        const glm::vec3 along = (id % 2 == 0) ? glm::vec3(45.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 45.0f);
        const glm::vec3 start = (id % 2 == 0) ? floor.TilePosition(2, lane) : floor.TilePosition(lane, 2);
        sliders.push_back(MakeSlider(id, start + glm::vec3(0.0f, 0.5f, 0.0f), along));
    }
    for (int i = 0; i < 600; ++i) {  // ten seconds: the floor full of holes and tiles on the way back
        for (Slider& s : sliders) {
            Steer(s, floor);
        }
        rt.Frame(1.0f / 60.0f);
    }
    for (auto _ : state) {
        for (Slider& s : sliders) {
            Steer(s, floor);
        }
        rt.Frame(1.0f / 60.0f);
    }
    int away = 0;
    for (const Block* block : BlockManager::Instance()->blocks) {
        away += block->isRestore && block->isActive ? 0 : 1;
    }
    state.counters["tiles_busy"] = away;
    state.counters["tiles"] = static_cast<double>(BlockManager::Instance()->blocks.size());
    // Game seconds simulated per wall-clock second, counting the floor's share only.
    state.counters["x_realtime"] = benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FloorUnderSevenBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
