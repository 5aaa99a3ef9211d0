#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/skins/SkinLooks.h"
#include "content/skins/SkinModels.h"
#include "platform/render/Light.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Screenshot.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

class SkinModelsRender : public RenderFixture {};

constexpr int kCell = 200;  // pixels a skin gets in the sheet
// The match camera's view: 15 up and 9 in front of the body, 58 degrees over 1920 pixels.
const glm::vec3 kMatchCamera{0.0f, 15.0f, -9.0f};
constexpr float kMatchFocalPixels = 960.0f / 0.5543f;  // 960 / tan(29 degrees)

// Every skin's arena model as the match camera sees it on a phone at 1080x1920, one at a time
// over the floor's colour, with the game's sun. Saves arena_skins.png beside the tests for
// people to look at. Each skin shows its body colour and covers about as much of the picture
// as every other: none stands out bigger, none shrinks to a speck.
TEST_F(SkinModelsRender, EverySkinCoversTheSameFloorAndShowsItsColourFromTheMatchCamera) {
    const std::vector<SkinLook> looks = SkinLook::Load();
    const MaterialPtr material = Material::Create(ShaderKind::Lit, glm::vec4(1.0f), "Skin");
    material->SetFloat("_Lighting", 1.0f);
    const glm::vec4 floor(0.98f, 0.87f, 0.55f, 1.0f);
    std::vector<MeshRenderer*> models;
    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        models.push_back(AddRenderer("skin" + std::to_string(skin),
                                     SkinModels::Model(skin, looks[static_cast<size_t>(skin)], SkinModels::Detail::Arena),
                                     material, glm::vec3(0.0f)));
        models.back()->Owner()->SetActive(false);
    }
    GameObject::Create("sun")->AddComponent<Light>(LightType::Directional)->Owner()->SetRotation(
        LookRotation(glm::vec3(0.35f, -1.0f, 0.55f)));
    GameObject::Create("sky")->AddComponent<Light>(LightType::Ambient)->SetColor(glm::vec3(0.55f, 0.58f, 0.68f));
    Camera* camera = AddCamera(kMatchCamera, glm::vec3(0.0f), floor);
    camera->SetFieldOfView(glm::degrees(2.0f * std::atan(0.5f * kCell / kMatchFocalPixels)));

    Bitmap sheet(kCell * 5, kCell * 5, Bytes(floor));
    std::vector<int> covered;
    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        models[static_cast<size_t>(skin)]->Owner()->SetActive(true);
        const Bitmap picture = Capture(kCell, kCell);
        models[static_cast<size_t>(skin)]->Owner()->SetActive(false);
        const glm::vec3 body = glm::vec3(looks[static_cast<size_t>(skin)].body);
        int count = 0;
        int near = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const glm::u8vec4 c = picture.Pixel(x, y);
                sheet.SetPixel(skin % 5 * kCell + x, skin / 5 * kCell + y, c);
                if (Near(c, Bytes(floor), 3)) {
                    continue;
                }
                ++count;
                // Lighting scales the colour: compare directions, not brightness.
                const glm::vec3 seen = glm::vec3(c) / 255.0f;
                near += glm::length(seen) > 0.05f && glm::dot(glm::normalize(seen), glm::normalize(body + 0.02f)) > 0.97f;
            }
        }
        covered.push_back(count);
        EXPECT_GT(near, count / 10) << looks[static_cast<size_t>(skin)].name << " shows its body colour";
    }
    Screenshot::WritePng(test::PictureFile("arena_skins.png"), sheet);

    std::vector<int> sorted = covered;
    std::sort(sorted.begin(), sorted.end());
    const float median = static_cast<float>(sorted[sorted.size() / 2]);
    EXPECT_GT(median, 4000.0f) << "a skin is about 110 pixels across at 1080x1920";
    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        const float share = static_cast<float>(covered[static_cast<size_t>(skin)]) / median;
        EXPECT_GT(share, 0.8f) << looks[static_cast<size_t>(skin)].name << " covers " << covered[static_cast<size_t>(skin)];
        EXPECT_LT(share, 1.25f) << looks[static_cast<size_t>(skin)].name << " covers " << covered[static_cast<size_t>(skin)];
    }
}

}  // namespace
}  // namespace arena
