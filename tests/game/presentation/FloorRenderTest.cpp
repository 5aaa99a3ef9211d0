#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/TileFaces.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/PresentationArena.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "support/TestPaths.h"

namespace arena::test {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

int Difference(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return static_cast<int>(std::max({d.r, d.g, d.b}));
}

glm::vec3 Bytes(const glm::vec4& colour) { return glm::vec3(colour) * 255.0f; }

// The floor of the real arena seen from above its border, in every theme, with the bloom
// on and off: ready tiles keep their own colours and a hole stands apart from both.
class FloorRender : public ::testing::Test {
protected:
    void SetUp() override {
        system = arena.game.systems.render;
        system->SetAutoRender(false);
        system->SetUiEnabled(false);
        offscreen = std::make_unique<OffscreenRenderer>(*system);
        if (!offscreen->Available()) {
            GTEST_SKIP() << "no offscreen GL context here";
        }
        // The middle of the left border: an edge tile, inner tiles beside it, a hole further in.
        const std::vector<Block*>& blocks = BlockManager::Instance()->blocks;
        float middle = 0.0f;
        for (const Block* block : blocks) {
            middle += block->Owner()->Position().z / static_cast<float>(blocks.size());
        }
        for (Block* block : blocks) {
            const glm::vec3 p = block->Owner()->Position();
            if (block->isEdge && std::abs(p.z - middle) < 1.5f && (edge == nullptr || p.x < Top(*edge).x)) {
                edge = block;
            }
        }
        ASSERT_NE(edge, nullptr);
        inner = Near(Top(*edge) + glm::vec3(2.0f, 0.0f, 0.0f));
        hole = Near(Top(*edge) + glm::vec3(6.0f, 0.0f, 0.0f));
        ASSERT_TRUE(inner != nullptr && hole != nullptr && !inner->isEdge && !hole->isEdge);
        // Hidden as a sunk tile is: its faces hear of it, so the block it is in stops drawing as one.
        hole->Renderer()->SetVisible(false);
        hole->faces->Moved(hole->faceSlot, hole->Owner()->Position().y, false);
    }

    static glm::vec3 Top(const Block& block) {
        const MeshRenderer* renderer = block.Renderer();
        return renderer->Owner()->Position() + glm::vec3(0.0f, renderer->GetMesh()->BoundsMax().y, 0.0f);
    }
    static Block* Near(const glm::vec3& at) {
        for (Block* block : BlockManager::Instance()->blocks) {
            if (glm::length(Top(*block) - at) < 0.5f) {
                return block;
            }
        }
        return nullptr;
    }

    // The camera looks down on the three tiles from where a player's camera would be.
    void Aim() {
        const glm::vec3 target = Top(*inner) + glm::vec3(2.0f, 0.0f, 0.0f);
        GameObject* camera = Camera::Main()->Owner();
        camera->SetPosition(target + glm::vec3(0.0f, 15.0f, -8.0f));
        camera->SetRotation(glm::quatLookAtLH(glm::normalize(target - camera->Position()), glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    // The mean colour of a small patch round a world point.
    glm::vec3 Sample(const Bitmap& picture, const glm::vec3& world) const {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world, kWidth, kHeight);
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = std::clamp(static_cast<int>(p.x) + dx, 0, kWidth - 1);
                const int y = std::clamp(kHeight - 1 - static_cast<int>(p.y) + dy, 0, kHeight - 1);
                sum += glm::vec3(picture.Pixel(x, y));
                count++;
            }
        }
        return sum / static_cast<float>(count);
    }

    PresentationArena arena;
    RenderSystem* system = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen;
    Block* edge = nullptr;
    Block* inner = nullptr;
    Block* hole = nullptr;
};

TEST_F(FloorRender, ReadyTilesKeepTheirThemeColoursAndHolesStandApartWithAndWithoutBloom) {
    LightingManager* lighting = LightingManager::Instance();
    const glm::vec3 white(255.0f);
    for (const bool bloom : {true, false}) {
        CameraManager::Instance()->setBloom(bloom);
        for (int theme = 0; theme < static_cast<int>(lighting->MainColor.size()); ++theme) {
            SCOPED_TRACE("theme " + std::to_string(theme) + (bloom ? " with bloom" : " without bloom"));
            lighting->lightType = theme;
            lighting->UpdateLighting();
            Aim();
            Bitmap picture;
            ASSERT_TRUE(offscreen->Capture(kWidth, kHeight, picture));
            if (bloom && theme == 0) {
                Screenshot::WritePng(test::PictureFile("floor_bloom.png"), picture);
            }
            const glm::vec3 main = Bytes(lighting->MainColor[theme]);
            const glm::vec3 rim = Bytes(lighting->MainEdgeColor[theme]);
            const glm::vec3 innerSeen = Sample(picture, Top(*inner));
            const glm::vec3 edgeSeen = Sample(picture, Top(*edge));
            const glm::vec3 holeSeen = Sample(picture, Top(*hole));
            // Each ready tile reads as its own theme colour: nearer to it than to white or the other one.
            EXPECT_LT(Difference(innerSeen, main), Difference(innerSeen, white));
            EXPECT_LT(Difference(innerSeen, main), Difference(innerSeen, rim));
            EXPECT_LT(Difference(edgeSeen, rim), Difference(edgeSeen, white));
            EXPECT_LT(Difference(edgeSeen, rim), Difference(edgeSeen, main));
            EXPECT_GE(Difference(innerSeen, edgeSeen), 30);
            // The hole is far from both tile colours.
            EXPECT_GE(Difference(holeSeen, innerSeen), 80);
            EXPECT_GE(Difference(holeSeen, edgeSeen), 60);
        }
    }
}

}  // namespace
}  // namespace arena::test
