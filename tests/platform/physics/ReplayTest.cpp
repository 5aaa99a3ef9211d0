/*
 * Plays one scripted scene twice, each time in a fresh runtime, and requires bit-equal positions
 * and equal trigger entry counts. Replay uses the physics fixture as a plain object, so one test
 * can build it, play it and drop it before the next. The script reads only the step number and the
 * scene's own state, so a difference has to come out of the simulation.
 */
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

// Bodies sliding over a floor whose tiles sink and come back, in a runtime of its own; returns
// every body's position after each step and the number of trigger entries.
struct Record {
    std::vector<glm::vec3> positions;
    long entries = 0;
};

class Replay : public PhysicsFixture {
public:
    // gtest leaves TestBody pure virtual; this empty one lets a test create a Replay as a local
    // object.
    void TestBody() override {}

    Record Play() {
        std::vector<Tile> floor;
        for (int i = -4; i <= 4; ++i) {
            for (int k = -2; k <= 2; ++k) {
                floor.push_back(
                    MakeTile(2.0f * static_cast<float>(i), 2.0f * static_cast<float>(k)));
            }
        }
        std::vector<Body> bodies;
        for (int k = -2; k <= 2; k += 2) {
            bodies.push_back(MakeBody(
                {2.0f * static_cast<float>(k), kTop + 0.5f, 2.0f * static_cast<float>(k)}, 0.5f));
            bodies.back().push->velocity = {k < 0 ? 45.0f : 0.0f, -55.0f, k < 0 ? 0.0f : -45.0f};
        }
        Record record;
        for (int step = 0; step < 150; ++step) {
            for (Body& b : bodies) {
                const glm::vec3 p = b.object->Position();
                if (std::abs(p.x) > 7.0f || std::abs(p.z) > 3.0f) {
                    b.push->velocity = glm::vec3(-b.push->velocity.x, -55.0f, -b.push->velocity.z);
                }
                if (p.y < -5.0f) {
                    b.object->SetPosition({0.0f, kTop + 2.0f, 0.0f});
                }
            }
            // The floor has 45 tiles and 7 shares no factor with 45, so 45 steps touch each tile
            // once; in 150 steps a tile sinks three or four times, 0.3 each time.
            Tile& t = floor[static_cast<size_t>((step * 7) % static_cast<int>(floor.size()))];
            t.object->SetPosition(t.object->Position() - glm::vec3(0.0f, 0.3f, 0.0f));
            t.trigger->SetEnabled(!t.trigger->Enabled());
            Steps(1);
            for (const Body& b : bodies) {
                record.positions.push_back(b.object->Position());
            }
        }
        record.entries = world->TriggerEntryCount();
        return record;
    }
};

TEST(PhysicsReplay, IdenticalRunsAreBitIdentical) {
    Record first;
    Record second;
    {
        Replay run;
        first = run.Play();
    }
    {
        // Allocations in between move the heap, so nothing may depend on where objects live.
        std::vector<std::unique_ptr<char[]>> clutter;
        for (int i = 0; i < 100; ++i) {
            clutter.push_back(std::make_unique<char[]>(static_cast<size_t>(40 + i * 24)));
        }
        Replay run;
        second = run.Play();
    }
    // The sizes must agree first, or memcmp could read past the shorter array.
    ASSERT_EQ(first.positions.size(), second.positions.size());
    EXPECT_EQ(std::memcmp(first.positions.data(), second.positions.data(),
                          first.positions.size() * sizeof(glm::vec3)),
              0);
    EXPECT_EQ(first.entries, second.entries);
    // Two runs without trigger contacts would agree too, so a minimum of entries shows that there
    // was something to compare.
    EXPECT_GT(first.entries, 10);
}

}  // namespace
}  // namespace arena::test
