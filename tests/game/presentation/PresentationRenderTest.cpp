#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/skins/SkinLooks.h"
#include "content/skins/SkinModels.h"
#include "game/presentation/SkinManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "game/presentation/PresentationArena.h"
#include "support/TestPaths.h"

namespace arena::test {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The real arena drawn through its own camera rig on an offscreen GL context.
// Saves menu_view.png and match_view.png beside the tests for people to look at.
class PresentationRender : public ::testing::Test {
protected:
    void SetUp() override {
        system = arena.game.systems.render;
        system->SetAutoRender(false);
        system->SetUiEnabled(false);  // the pictures are of the 3D scene
        offscreen = std::make_unique<OffscreenRenderer>(*system);
        if (!offscreen->Available()) {
            GTEST_SKIP() << "no offscreen GL context here";
        }
    }

    Bitmap Capture(const std::string& png) {
        Bitmap picture;
        EXPECT_TRUE(offscreen->Capture(kWidth, kHeight, picture));
        Screenshot::WritePng(test::PictureFile(png), picture);
        return picture;
    }
    // Skin 0, the player's first skin, is a blue ball: most pixels round where it stands are its blue.
    static bool BlueAround(const Bitmap& picture, const glm::vec3& world, int radius) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world, kWidth, kHeight);
        int blue = 0;
        int all = 0;
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                const int px = static_cast<int>(p.x) + x;
                const int py = kHeight - 1 - static_cast<int>(p.y) + y;
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) {
                    continue;
                }
                const glm::u8vec4 c = picture.Pixel(px, py);
                blue += c.b > c.r + 40 && c.b > c.g ? 1 : 0;
                all++;
            }
        }
        return all > 0 && blue * 2 > all;
    }

    PresentationArena arena;
    RenderSystem* system = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen;
};

TEST_F(PresentationRender, TheMenuShowsTheChosenSkinAndTheMatchCameraTheHumanBody) {
    arena.Run(1.0);  // the menu model has popped in
    const Bitmap menu = Capture("menu_view.png");
    const GameObject* model = SkinManager::Instance()->playerMenuModels.at(0);
    EXPECT_TRUE(BlueAround(menu, model->Position(), 30)) << "the blue ball stands beside the menu";

    arena.ToGo();
    // What the main menu's Hide does with the menu model's animator as the loading starts.
    SkinManager::Instance()->menuModelTarget->GetComponent<Animator>()->Play("hide");
    PlayerMove* human = PresentationArena::Body(0);
    human->Finish();  // hold still on its spawn tile for the picture
    arena.Run(0.6);
    const Bitmap match = Capture("match_view.png");
    // The match camera stands far back to show the floor ahead: the body is a few pixels across here.
    EXPECT_TRUE(BlueAround(match, human->ThisTransform()->Position(), 2)) << "the human body in the view";
    const glm::vec3 onScreen = Camera::Main()->WorldToScreenPoint(human->ThisTransform()->Position(), kWidth, kHeight);
    EXPECT_NEAR(onScreen.x, kWidth * 0.5f, kWidth * 0.2f) << "near the middle, led a little by its motion";
    EXPECT_NEAR(onScreen.y, kHeight * 0.5f, kHeight * 0.2f);
}

}  // namespace
}  // namespace arena::test
