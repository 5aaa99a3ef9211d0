#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/TriggerGrid.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

// A grid of its own over colliders that stay out of the world (switched off), so that the test
// places and moves them itself.
class TriggerGridTest : public PhysicsFixture {
protected:
    struct Ball {
        SphereCollider* collider = nullptr;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        bool placed = false;
    };

    Ball& Add(const glm::vec3& center, float radius, int layer) {
        GameObject* object = GameObject::Create("ball");
        Ball b;
        b.collider = object->AddComponent<SphereCollider>();
        b.collider->SetEnabled(false);
        b.layer = layer;
        balls.push_back(b);
        Place(balls.back(), center, radius);
        return balls.back();
    }
    void Place(Ball& b, const glm::vec3& center, float radius) {
        b.center = center;
        b.radius = radius;
        b.placed = true;
        grid.Place(b.collider, center, radius, b.layer, kAll);
    }

    // What the query must visit: every placed ball on the layers of mask whose bounds meet
    // [low, high], once.
    std::vector<const Collider*> Expected(const glm::vec3& low, const glm::vec3& high,
                                          uint32_t mask) const {
        std::vector<const Collider*> out;
        for (const Ball& b : balls) {
            if (b.placed && (mask & (1u << b.layer)) != 0 &&
                glm::all(glm::lessThanEqual(b.center - b.radius, high)) &&
                glm::all(glm::greaterThanEqual(b.center + b.radius, low))) {
                out.push_back(b.collider);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<const Collider*> Visited(const glm::vec3& low, const glm::vec3& high,
                                         uint32_t mask) {
        std::vector<const Collider*> out;
        grid.Near(low, high, kQueryLayer, mask,
                  [&](Collider* ball, const glm::vec3&, float) { out.push_back(ball); });
        std::sort(out.begin(), out.end());
        return out;
    }

    static constexpr uint32_t kAll = ~0u;
    static constexpr int kQueryLayer = 3;
    static constexpr int kDense = 4;   // a floor's worth of balls
    static constexpr int kSparse = 5;  // a few pickups
    TriggerGrid grid;
    std::vector<Ball> balls;
};

// Small queries read cells and wide ones the layer's list, and a query above or below a layer's
// balls reads neither; each must see the balls where they are now, after moves within their
// cells and across them, removals and returns.
TEST_F(TriggerGridTest, ReadingCellsOrTheLayersListFindsTheSameBalls) {
    balls.reserve(700);
    for (int i = 0; i < 24; ++i) {
        for (int k = 0; k < 24; ++k) {
            Add({2.0f * static_cast<float>(i) + 1.0f, 0.0f, 2.0f * static_cast<float>(k) + 1.0f},
                1.0f, kDense);
        }
    }
    for (int i = 0; i < 6; ++i) {
        Add({7.3f * static_cast<float>(i) + 0.5f, 1.0f, 5.1f * static_cast<float>(i) + 2.0f}, 0.6f,
            kSparse);
    }
    struct Query {
        glm::vec3 low;
        glm::vec3 high;
        uint32_t mask;
    };
    std::vector<Query> queries;
    for (int q = 0; q < 40; ++q) {
        const float x = 1.37f * static_cast<float>(q % 31);
        const float z = 1.91f * static_cast<float>((q * 7) % 23);
        // From a body's size to more than the whole field.
        const float half = q % 4 == 0 ? 0.9f : 3.3f * static_cast<float>(q % 13);
        const uint32_t mask = q % 3 == 0 ? (1u << kDense) : q % 3 == 1 ? (1u << kSparse) : kAll;
        queries.push_back({{x - half, -5.0f, z - half}, {x + half, 5.0f, z + half}, mask});
    }
    // Wide ones whose edges lie between where a ball stood and where it stands after a move
    // within its cells.
    for (int m = 0; m < 6; ++m) {
        const float edge = 2.2f + 4.0f * static_cast<float>(m);
        queries.push_back({{edge, -5.0f, -1.0f}, {edge + 30.0f, 5.0f, 49.0f}, kAll});
        queries.push_back({{-1.0f, -5.0f, -1.0f}, {edge - 0.5f, 5.0f, 49.0f}, kAll});
    }
    // Queries above or below every ball, or just reaching the highest or lowest.
    for (const glm::vec2 heights :
         {glm::vec2(0.9f, 10.0f), glm::vec2(1.0f, 10.0f), glm::vec2(1.05f, 10.0f),
          glm::vec2(1.2f, 10.0f), glm::vec2(1.7f, 10.0f), glm::vec2(-10.0f, -1.05f),
          glm::vec2(-10.0f, -1.0f), glm::vec2(-10.0f, -0.95f)}) {
        queries.push_back({{-1.0f, heights.x, -1.0f}, {49.0f, heights.y, 49.0f}, kAll});
        queries.push_back({{6.5f, heights.x, 6.5f}, {7.5f, heights.y, 7.5f}, kAll});
    }
    const auto checkAll = [&](const char* when) {
        for (size_t q = 0; q < queries.size(); ++q) {
            const Query& query = queries[q];
            EXPECT_EQ(Visited(query.low, query.high, query.mask),
                      Expected(query.low, query.high, query.mask))
                << when << ", query " << q;
        }
    };
    checkAll("as placed");
    for (size_t i = 0; i < balls.size(); i += 7) {
        // Within its cells: a shift of a few tenths keeps a ball of radius 1 in its four.
        Place(balls[i], balls[i].center + glm::vec3(0.45f, 0.3f, 0.35f), balls[i].radius);
    }
    for (size_t i = 3; i < balls.size(); i += 14) {  // none of those moved within its cells
        Place(balls[i], balls[i].center + glm::vec3(-4.2f, 0.0f, 6.6f), balls[i].radius);
    }
    checkAll("moved");
    for (size_t i = 5; i < balls.size(); i += 5) {
        grid.Remove(balls[i].collider);
        balls[i].placed = false;
    }
    checkAll("some removed");
    for (size_t i = 5; i < balls.size(); i += 10) {
        Place(balls[i], balls[i].center + glm::vec3(0.2f, 0.0f, 0.2f), balls[i].radius);
    }
    checkAll("some back");
}

}  // namespace
}  // namespace arena::test
