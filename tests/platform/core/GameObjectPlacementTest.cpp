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

}  // namespace
}  // namespace arena
