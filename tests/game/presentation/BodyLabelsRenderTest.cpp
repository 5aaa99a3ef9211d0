#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/arena/PlayerMove.h"
#include "game/presentation/BodyLabels.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/PresentationArena.h"
#include "game/services/ServiceManager.h"
#include "game/shell/PlayersManager.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/TestPaths.h"

namespace arena::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

int Difference(glm::u8vec4 a, glm::vec3 b) {
    return static_cast<int>(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect c = a.Intersect(b);
    return c.width > 0.0f && c.height > 0.0f;
}

// The real arena in play with the bots crowded round the human, drawn at a phone's size.
class BodyLabelsRender : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        system = arena.game.systems.render;
        system->SetAutoRender(false);
        offscreen = std::make_unique<OffscreenRenderer>(*system);
        if (!offscreen->Available()) {
            GTEST_SKIP() << "no offscreen GL context here";
        }
        // A returning player: no data-collection question over the match.
        if (ServiceManager* services = ServiceManager::Instance()) {
            services->CloseDataCollection();
        }
        arena.ToGo();
        arena.Run(0.5);
        placer = PlayersManager::Instance()->Owner()->GetComponentInChildren<BodyLabels>();
        ASSERT_NE(placer, nullptr);
    }

    // Everybody holds still; the bots stand close round the human, one far off.
    void Crowd() {
        const glm::vec3 at = PresentationArena::Body(0)->Owner()->Position();
        const glm::vec3 offsets[6] = {{2.0f, 0.0f, 0.0f},  {-2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f},
                                      {0.0f, 0.0f, -2.0f}, {2.0f, 0.0f, 2.0f},  {6.0f, 0.0f, 12.0f}};
        for (int id = 0; id < PlayersManager::kPlayers; ++id) {
            PresentationArena::Body(id)->Finish();
            if (id > 0) {
                PresentationArena::Body(id)->Owner()->SetPosition(at + offsets[id - 1]);
            }
        }
        arena.game.Frames(2);
    }

    static Rect HumanBody() {
        const GameObject* body = PresentationArena::Body(0)->Owner();
        const Camera* camera = Camera::Main();
        const glm::vec3 c = camera->WorldToScreenPoint(body->Position(), kWidth, kHeight);
        const glm::vec3 right = camera->Owner()->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 side = camera->WorldToScreenPoint(
            body->Position() + right * BodyLabels::kBodyRadius * body->LocalScale().x, kWidth, kHeight);
        const float r = std::abs(side.x - c.x);
        return Rect{c.x - r, c.y - r, 2.0f * r, 2.0f * r};
    }

    static bool Shown(int id) { return CanvasGroup::AlphaAt(placer->blocks[static_cast<size_t>(id)]->Owner()) > 0.5f; }

    Bitmap Capture() {
        Bitmap picture;
        EXPECT_TRUE(offscreen->Capture(kWidth, kHeight, picture));
        return picture;
    }

    PresentationArena arena;
    RenderSystem* system = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen;
    static inline BodyLabels* placer = nullptr;
};

TEST_F(BodyLabelsRender, ACrowdsLabelsStayApartOffTheHumanAndOneSizeNearAndFar) {
    Crowd();
    Screenshot::WritePng(test::PictureFile("body_labels.png"), Capture());
    const Rect human = HumanBody();
    int shown = 0;
    for (int i = 0; i < PlayersManager::kPlayers; ++i) {
        if (!Shown(i)) {
            continue;
        }
        shown++;
        const Rect a = placer->blocks[static_cast<size_t>(i)]->ScreenRect();
        EXPECT_FALSE(Overlap(a, human)) << "label " << i << " covers the human's body";
        for (int j = i + 1; j < PlayersManager::kPlayers; ++j) {
            EXPECT_FALSE(Shown(j) && Overlap(a, placer->blocks[static_cast<size_t>(j)]->ScreenRect()))
                << "labels " << i << " and " << j << " overlap";
        }
        // Names are as tall on screen near and far, and big enough to read on a small phone.
        const Text* name = PlayersManager::Instance()->text_names[static_cast<size_t>(i)];
        EXPECT_GE(name->Rect()->ScreenRect().height, 20.0f);
        EXPECT_NEAR(name->Rect()->ScreenRect().height,
                    PlayersManager::Instance()->text_names[0]->Rect()->ScreenRect().height, 0.5f);
    }
    EXPECT_TRUE(Shown(0));
    // The match camera stands 50 back to show the floor ahead: six bodies in the lanes right
    // round the human are a few pixels apart there, so some labels must give way.
    EXPECT_GE(shown, 4) << "most of the crowd keeps its labels";
}

TEST_F(BodyLabelsRender, AFallenBodysLabelGoesWithItAndComesBackWithIt) {
    Crowd();
    PlayerMove* bot = PresentationArena::Body(6);  // the one standing off the crowd
    const glm::vec3 spot = bot->Owner()->Position();
    ASSERT_TRUE(Shown(6));
    bot->FallDown();
    // A body out of play drops on under the floor (60 and more below in a real fall); seen from
    // the match camera its place shows over tiles where nothing stands.
    bot->Owner()->SetPosition(spot - glm::vec3(0.0f, 60.0f, -20.0f));
    arena.game.Frames(2);
    EXPECT_FALSE(Shown(6)) << "a body out of play keeps no label over the floor";
    EXPECT_TRUE(Shown(0));
    bot->Finish();  // the match ends while it is out: back in view, back in play
    ASSERT_FALSE(bot->isFall);
    bot->Owner()->SetPosition(spot);
    arena.game.Frames(2);
    EXPECT_TRUE(Shown(6));
}

// The worst case for a name: letters of the very colour of the floor under them. Its rim
// still sets it apart.
TEST_F(BodyLabelsRender, ANameInTheFloorsOwnColourStillReadsInEveryTheme) {
    Crowd();
    LightingManager* lighting = LightingManager::Instance();
    Text* name = PlayersManager::Instance()->text_names[0];
    name->SetText("Mika");  // letters only: the medal would stand apart by itself
    CanvasGroup* group = placer->blocks[0]->Owner()->GetComponent<CanvasGroup>();
    for (int theme = 0; theme < static_cast<int>(lighting->MainColor.size()); ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        lighting->lightType = theme;
        lighting->UpdateLighting();
        arena.game.Frames(1);
        const Rect r = name->Rect()->ScreenRect();
        group->alpha = 0.0f;
        const glm::vec2 c = r.Center();
        const glm::u8vec4 floor = Capture().Pixel(static_cast<int>(c.x), kHeight - 1 - static_cast<int>(c.y));
        name->color = glm::vec4(glm::vec3(floor) / 255.0f, 1.0f);
        arena.game.Frames(1);
        // The same frame with and without the label.
        const Bitmap with = Capture();
        group->alpha = 0.0f;
        const Bitmap without = Capture();
        const glm::vec3 ink = glm::vec3(floor);
        int changed = 0;
        int standing = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kHeight, static_cast<int>(r.YMax())); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kWidth, static_cast<int>(r.XMax())); ++x) {
                const glm::u8vec4 a = with.Pixel(x, kHeight - 1 - y);
                const glm::u8vec4 b = without.Pixel(x, kHeight - 1 - y);
                changed += Difference(a, glm::vec3(b)) > 30 ? 1 : 0;
                standing += Difference(a, glm::vec3(b)) > 30 && Difference(a, ink) >= 90 ? 1 : 0;
            }
        }
        EXPECT_GE(standing, 100) << "pixels of the label that stand apart from the floor and its letters ("
                                 << changed << " changed)";
    }
}

}  // namespace
}  // namespace arena::test
