#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshOnDemand.h"
#include "platform/render/MeshRenderer.h"

namespace arena {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Shown {
    GameObject* object;
    MeshRenderer* renderer;
};

Shown Holder(const std::shared_ptr<MeshSupply>& supply) {
    GameObject* object = GameObject::Create("model");
    auto* renderer = object->AddComponent<MeshRenderer>(nullptr, Material::Create(ShaderKind::Lit, glm::vec4(1.0f)));
    object->AddComponent<MeshOnDemand>()->supply = supply;
    return {object, renderer};
}

// Two renderers of one model share one mesh, made once while either is shown; the mesh goes
// when the last is hidden, and is made anew when one is shown again.
TEST(MeshOnDemand, HoldersOfOneModelShareItsMeshOnlyWhileOneIsShown) {
    Runtime runtime;
    int made = 0;
    auto supply = std::make_shared<MeshSupply>(
        [&made] {
            made++;
            return MeshBuilder::Box(glm::vec3(1.0f));
        },
        nullptr);
    const Shown menu = Holder(supply);
    const Shown carousel = Holder(supply);
    runtime.Frame(kFrame);
    ASSERT_NE(menu.renderer->GetMesh(), nullptr);
    EXPECT_EQ(menu.renderer->GetMesh(), carousel.renderer->GetMesh());
    EXPECT_TRUE(menu.renderer->WillDraw());
    EXPECT_EQ(made, 1);

    const std::weak_ptr<Mesh> first = menu.renderer->GetMesh();
    menu.object->SetActive(false);
    runtime.Frame(kFrame);
    EXPECT_EQ(menu.renderer->GetMesh(), nullptr);
    EXPECT_FALSE(first.expired()) << "the carousel still shows it";
    carousel.object->SetActive(false);
    EXPECT_TRUE(first.expired()) << "hidden everywhere, the mesh is gone";

    menu.object->SetActive(true);
    runtime.Frame(kFrame);
    EXPECT_NE(menu.renderer->GetMesh(), nullptr);
    EXPECT_EQ(made, 2);
}

// A screen that opens with many models gets them over several frames, the pace's number a frame.
TEST(MeshOnDemand, ThePaceSpreadsTheMakingOverFrames) {
    Runtime runtime;
    auto pace = std::make_shared<MeshPace>();
    pace->perFrame = 3;
    std::vector<Shown> shown;
    for (int i = 0; i < 7; ++i) {
        shown.push_back(Holder(std::make_shared<MeshSupply>([] { return MeshBuilder::Box(glm::vec3(1.0f)); }, pace)));
    }
    const auto withMesh = [&shown] {
        int n = 0;
        for (const Shown& s : shown) {
            n += s.renderer->GetMesh() != nullptr ? 1 : 0;
        }
        return n;
    };
    const int expected[] = {3, 6, 7, 7};
    for (int counted : expected) {
        runtime.Frame(kFrame);
        EXPECT_EQ(withMesh(), counted);
    }
}

}  // namespace
}  // namespace arena
