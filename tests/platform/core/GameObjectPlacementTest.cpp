#include <cstring>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A child placed in world space lands where it was asked, also after a parent higher up moves,
// turns or grows between two placements (the parent's inverse is kept between them).
TEST(GameObjectPlacement, WorldPlacementFollowsEveryMoveOfTheParents) {
    Runtime rt;
    GameObject* root = GameObject::Create("root");
    GameObject* floor = GameObject::Create("floor", root);
    GameObject* tile = GameObject::Create("tile", floor);
    root->SetLocalPosition(glm::vec3(3.0f, -1.0f, 2.0f));
    floor->SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0.0f, 1.0f, 0.0f)));
    floor->SetLocalScale(glm::vec3(2.0f));

    tile->SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    ExpectNear(tile->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    const glm::vec3 local = tile->LocalPosition();

    struct Move {
        const char* what;
        void (*apply)(GameObject* root, GameObject* floor);
    };
    const Move moves[] = {
        {"grandparent moves", [](GameObject* r, GameObject*) { r->SetLocalPosition(glm::vec3(-5.0f, 4.0f, 0.5f)); }},
        {"parent turns",
         [](GameObject*, GameObject* f) { f->SetLocalRotation(glm::angleAxis(-1.2f, glm::vec3(1.0f, 0.0f, 0.0f))); }},
        {"parent grows", [](GameObject*, GameObject* f) { f->SetLocalScale(glm::vec3(0.5f, 3.0f, 1.0f)); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.apply(root, floor);
        EXPECT_NE(tile->Position(), glm::vec3(1.0f, 2.0f, 3.0f)) << "the child rides with its parents";
        tile->SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
        ExpectNear(tile->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_NE(tile->LocalPosition(), local);
    }
    GameObject::Destroy(root);
    rt.Frame(0.02f);
}

// Hears which kind of change an object announced.
struct HeardChanges final : PlacementListener {
    int placements = 0;
    int heights = 0;
    void PlacementSet(GameObject*) override { ++placements; }
    void HeightSet(GameObject*) override { ++heights; }
};

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
}

// SetHeight is SetPosition with the world x and z kept, to the bit, under any parent; it announces
// a height change only when the local x and z kept their bits.
TEST(GameObjectPlacement, SetHeightLandsWhereSetPositionDoesAndSaysWhenOnlyTheHeightChanged) {
    Runtime rt;
    struct Case {
        const char* what;
        glm::vec3 parentAt;
        float parentTurn;  // about Y
        bool parented;
        bool keepsXZ;  // the round trip through the parent's frame gives x and z back exactly
    };
    const Case cases[] = {
        {"a root", glm::vec3(0.0f), 0.0f, false, true},
        {"under an unmoved parent", glm::vec3(0.0f), 0.0f, true, true},
        {"under a moved parent", glm::vec3(3.0f, -1.0f, 2.5f), 0.0f, true, true},
        {"under a turned parent", glm::vec3(3.0f, -1.0f, 2.5f), 0.7f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("parent");
        parent->SetLocalPosition(c.parentAt);
        parent->SetLocalRotation(glm::angleAxis(c.parentTurn, glm::vec3(0.0f, 1.0f, 0.0f)));
        GameObject* a = GameObject::Create("a", c.parented ? parent : nullptr);
        GameObject* b = GameObject::Create("b", c.parented ? parent : nullptr);
        a->SetLocalPosition(glm::vec3(1.25f, 0.25f, -0.75f));
        b->SetLocalPosition(glm::vec3(1.25f, 0.25f, -0.75f));
        HeardChanges heard;
        a->SetListener(&heard);
        int kept = 0;
        for (const float y : {-1.75f, 0.1f, 2.0f}) {
            if (y == 2.0f) {
                // What was learnt of the parent's frame must not outlive a move of it.
                parent->SetLocalPosition(c.parentAt + glm::vec3(0.5f, 0.25f, 0.0f));
            }
            const glm::vec3 before = a->LocalPosition();
            a->SetHeight(y);
            kept += std::memcmp(&before.x, &a->LocalPosition().x, sizeof(float)) == 0 &&
                    std::memcmp(&before.z, &a->LocalPosition().z, sizeof(float)) == 0;
            glm::vec3 world = b->Position();
            world.y = y;
            b->SetPosition(world);
            EXPECT_TRUE(SameBits(a->LocalPosition(), b->LocalPosition()));
            EXPECT_NEAR(a->Position().y, y, 1e-5f);
        }
        if (c.keepsXZ) {
            EXPECT_EQ(kept, 3);
        }
        EXPECT_EQ(heard.heights, kept);
        EXPECT_EQ(heard.placements, 3 - kept);
        a->SetListener(nullptr);
        GameObject::Destroy(parent);
        if (!c.parented) {
            GameObject::Destroy(a);
            GameObject::Destroy(b);
        }
        rt.Frame(0.02f);
    }
}

}  // namespace
}  // namespace arena
