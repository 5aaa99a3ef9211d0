#include <gtest/gtest.h>

#include <string>

#include "content/skins/SkinLooks.h"
#include "content/skins/SkinModels.h"
#include "platform/render/Light.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Screenshot.h"

namespace arena {
namespace {

class SkinModelsRender : public RenderFixture {};

// All 25 skins side by side as the match camera sees them, from above and
// behind. Saves skin_models.png beside the tests for people to look at. Each
// model shows its own body colour where it stands.
TEST_F(SkinModelsRender, EverySkinShowsItsBodyColourInTheLineUp) {
    const std::vector<SkinLook> looks = SkinLook::Load();
    const MaterialPtr material = Material::Create(ShaderKind::Lit, glm::vec4(1.0f), "Skin");
    const glm::vec4 background(0.12f, 0.12f, 0.16f, 1.0f);
    const float spacing = 1.6f;
    std::vector<glm::vec3> spots;
    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        const glm::vec3 at(spacing * static_cast<float>(skin % 5 - 2), 0.0f, spacing * static_cast<float>(2 - skin / 5));
        AddRenderer("skin" + std::to_string(skin),
                    SkinModels::Model(skin, looks[static_cast<size_t>(skin)], SkinModels::Detail::Menu), material, at);
        spots.push_back(at);
    }
    GameObject::Create("sun")->AddComponent<Light>(LightType::Directional)->Owner()->SetRotation(
        LookRotation(glm::vec3(0.3f, -1.0f, 0.6f)));
    GameObject::Create("sky")->AddComponent<Light>(LightType::Ambient)->SetColor(glm::vec3(0.5f));
    Camera* camera = AddCamera(glm::vec3(0.0f, 9.0f, -6.5f), glm::vec3(0.0f, 0.0f, 0.3f), background);
    const int width = 600;
    const int height = 600;
    camera->SetFieldOfView(50.0f);
    const Bitmap picture = Capture(width, height);
    Screenshot::WritePng(std::string(ARENA_BIN_DIR) + "/skin_models.png", picture);

    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        const glm::vec3 p = camera->WorldToScreenPoint(spots[static_cast<size_t>(skin)], width, height);
        const glm::vec3 body = glm::vec3(looks[static_cast<size_t>(skin)].body);
        int near = 0;
        int covered = 0;
        for (int dy = -14; dy <= 14; dy += 2) {
            for (int dx = -14; dx <= 14; dx += 2) {
                const glm::u8vec4 c = picture.Pixel(static_cast<int>(p.x) + dx, height - 1 - static_cast<int>(p.y) + dy);
                const glm::vec3 seen = glm::vec3(c) / 255.0f;
                covered += Near(c, Bytes(background), 3) ? 0 : 1;
                // Lighting scales the colour: compare directions, not brightness.
                near += glm::length(seen) > 0.05f && glm::dot(glm::normalize(seen), glm::normalize(body + 0.02f)) > 0.97f ? 1 : 0;
            }
        }
        EXPECT_GT(covered, 150) << looks[static_cast<size_t>(skin)].name << " fills its place";
        EXPECT_GT(near, 10) << looks[static_cast<size_t>(skin)].name << " shows its body colour";
    }
}

}  // namespace
}  // namespace arena
