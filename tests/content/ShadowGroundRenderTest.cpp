#include <gtest/gtest.h>

#include "content/ShadowGround.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderFixture.h"
#include "game/arena/PhysicsLayers.h"

namespace arena {
namespace {

class ShadowGroundRender : public RenderFixture {};

// A body's blob shadow lies on the tile under it, at the tile's top, and there is none over a hole.
TEST_F(ShadowGroundRender, ShadowsLieOnTilesAndNotOverHoles) {
    runtime.AddSystem(std::make_unique<PhysicsWorld>());
    ShadowGround::Attach(*system);
    AddCamera(glm::vec3(0.0f, 10.0f, -0.01f), glm::vec3(0.0f, 2.0f, 0.0f), glm::vec4(0.2f, 0.3f, 0.5f, 1.0f));
    GameObject* tile = GameObject::Create("Tile");
    tile->SetLayer(PhysicsLayers::kTiles);
    tile->SetPosition(glm::vec3(0.0f, 1.5f, 0.0f));
    tile->AddComponent<BoxCollider>()->SetSize(glm::vec3(2.0f, 1.0f, 2.0f));  // top at y = 2
    AddRenderer("TileTop", MeshBuilder::Box(glm::vec3(2.0f, 1.0f, 2.0f)),
                Material::Create(ShaderKind::Unlit, glm::vec4(1.0f)), glm::vec3(0.0f, 1.5f, 0.0f));
    MeshRenderer* body = AddRenderer("Body", MeshBuilder::Sphere(0.4f),
                                     Material::Create(ShaderKind::Unlit, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)),
                                     glm::vec3(0.0f, 2.6f, 0.0f));
    body->SetCastsBlobShadow(true, 2.0f);
    runtime.Frame(1.0f / 60.0f);

    const Bitmap onTile = Capture(90, 160);
    EXPECT_EQ(system->LastFrame().blobShadows, 1);
    // Beside the body, on the white tile top, the shadow darkens it.
    EXPECT_LT(onTile.Pixel(45 + 9, 80).g, 235);

    tile->GetComponent<BoxCollider>()->SetEnabled(false);  // the tile sank: a hole
    runtime.Frame(1.0f / 60.0f);
    Capture(90, 160);
    EXPECT_EQ(system->LastFrame().blobShadows, 0);
}

}  // namespace
}  // namespace arena
