#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/arena/King.h"
#include "game/presentation/PresentationArena.h"
#include "game/shell/PlayersManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace arena::test {
namespace {

struct Box {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
    float Width() const { return std::max(max.x - min.x, max.z - min.z); }
};

// The world box of every mesh below an object (meshes placed by position and scale; none is turned).
Box WorldBox(const GameObject* root) {
    Box box;
    for (const MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>()) {
        const GameObject* o = renderer->Owner();
        const glm::vec3 s = o->LossyScale();
        box.min = glm::min(box.min, o->Position() + renderer->GetMesh()->BoundsMin() * s);
        box.max = glm::max(box.max, o->Position() + renderer->GetMesh()->BoundsMax() * s);
    }
    return box;
}

// The crown sits on its leader's head: narrower than the body and resting on its top, for every
// skin a bot may wear.
TEST(CrownFit, TheCrownIsNarrowerThanTheHeadItSitsOnAndRestsOnIt) {
    PresentationArena arena;
    arena.ToGo();
    arena.Run(0.2);
    PlayersManager* roster = PlayersManager::Instance();
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        SCOPED_TRACE("player " + std::to_string(id));
        roster->UpdateKingPlayer(id);
        arena.game.Frames(1);
        const GameObject* model = PresentationArena::Body(id)->PlayerModel();
        ASSERT_NE(model, nullptr);
        const Box body = WorldBox(model);
        const Box crown = WorldBox(roster->kingPlayer->Owner());
        EXPECT_LT(crown.Width(), 0.8f * body.Width());
        EXPECT_GT(crown.min.y, PresentationArena::Body(id)->Owner()->Position().y) << "above the body's middle";
        EXPECT_LT(crown.min.y, body.max.y + 0.3f) << "not hovering far over the head";
        EXPECT_GT(crown.max.y, body.max.y) << "not sunk into the head";
    }
}

}  // namespace
}  // namespace arena::test
