#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/ViewAhead.h"
#include "content/arena/ArenaLayout.h"
#include "game/arena/Autopilot.h"
#include "game/presentation/CameraAim.h"
#include "game/presentation/CameraBrain.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraImpulseSource.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/VirtualCamera.h"
#include "game/shell/PlayerData.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/Bloom.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/core/Time.h"
#include "platform/ui/Screen.h"
#include "game/presentation/PresentationArena.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena::test {
namespace {

constexpr float kMenuHeight = 15.0f;

CameraManager* Rig() {
    return CameraManager::Instance();
}

std::vector<float> Smoothing() {
    const CameraFollow* f = Rig()->cam_game_body;
    const CameraAim* a = Rig()->cam_game_aim;
    return {a->horizontalDamping, a->verticalDamping, f->xDamping,     f->yDamping,
            f->zDamping,          a->deadZoneWidth,   a->lookaheadTime, a->lookaheadSmoothing};
}

// The camera stands where the follow offset puts it over the human body once it has settled.
void ExpectSettledOver(const glm::vec3& body, const glm::vec3& offset) {
    const glm::vec3 camera = PresentationArena::CameraPosition();
    EXPECT_NEAR(camera.x, body.x + offset.x, 0.05f);
    // Not below the height over a body standing on the floor, wherever the body is, nor far above it.
    EXPECT_NEAR(camera.y, std::clamp(body.y, Rig()->cam_game_body->lowestTarget, Rig()->cam_game_body->highestTarget) + offset.y, 0.05f);
    EXPECT_NEAR(camera.z, body.z + offset.z, 0.05f);
}

TEST(CameraRig, FollowsTheHumanBodyAtSpeedAndRisesOnlyWithItsSize) {
    PresentationArena arena;
    arena.ToGo();
    PlayerMove* human = PresentationArena::Body(0);
    EXPECT_EQ(Rig()->cam_game->Follow, human->ThisTransform());
    EXPECT_EQ(Rig()->cam_game->LookAt, human->ThisTransform());
    EXPECT_FALSE(Rig()->anim_camera->Enabled());

    // At full speed the body stays well inside the picture and the camera keeps looking at it.
    for (int frame = 0; frame < 90; ++frame) {
        arena.game.Frames(1);
        const glm::vec3 body = human->ThisTransform()->Position();
        if (human->isFall || body.y < 0.0f) {
            continue;
        }
        const glm::vec3 onScreen = Camera::Main()->WorldToScreenPoint(body, 1080.0f, 1920.0f);
        EXPECT_GT(onScreen.x, 1080.0f * 0.15f) << "frame " << frame;
        EXPECT_LT(onScreen.x, 1080.0f * 0.85f) << "frame " << frame;
        EXPECT_GT(onScreen.y, 1920.0f * 0.15f) << "frame " << frame;
        EXPECT_LT(onScreen.y, 1920.0f * 0.85f) << "frame " << frame;
    }

    human->Finish();
    arena.Run(2.5);
    const int size = human->CurrentSize();  // a second and a half of tiles may already have bought a step
    EXPECT_FLOAT_EQ(Rig()->cam_game_body->followOffset.y, kMenuHeight + 0.25f * static_cast<float>(size));
    ExpectSettledOver(human->ThisTransform()->Position(), Rig()->cam_game_body->followOffset);

    PlayersManager::playerDatas().at(0)->score = 20 * (size + 2);
    human->SizeUpVerify();
    PlayersManager::playerDatas().at(3)->score = 400;  // a bot's growth must not move the camera
    PresentationArena::Body(3)->SizeUpVerify();
    arena.Run(2.5);
    EXPECT_FLOAT_EQ(Rig()->cam_game_body->followOffset.y, kMenuHeight + 0.25f * static_cast<float>(size + 2));
    ExpectSettledOver(human->ThisTransform()->Position(), Rig()->cam_game_body->followOffset);
}

// A body that flew far past the border and fell: while it is out, the picture
// keeps the floor's edge under the "You fell!" text instead of empty sky, and
// once it is back the camera goes with it again.
TEST(CameraRig, WhileTheHumanIsOutAfterAFlightPastTheBorderTheFloorsEdgeStaysInThePicture) {
    PresentationArena arena;
    arena.ToGo();
    PlayerMove* human = PresentationArena::Body(0);
    const ArenaLayout& layout = ArenaLayout::Game();
    const glm::vec3 edge = layout.Centre() + glm::vec3(layout.spacing * static_cast<float>(layout.columns) * 0.5f, 0, 0);
    human->ThisTransform()->SetPosition(edge + glm::vec3(60.0f, -20.0f, 0.0f));
    human->FallDown();
    arena.Run(1.0);
    const glm::vec3 onScreen = Camera::Main()->WorldToScreenPoint(edge, 1080.0f, 1920.0f);
    EXPECT_GT(onScreen.x, 0.0f);
    EXPECT_LT(onScreen.x, 1080.0f);
    EXPECT_GT(onScreen.y, 0.0f);
    EXPECT_LT(onScreen.y, 1920.0f);
    arena.Run(2.5);
    ASSERT_FALSE(human->isFall);
    // Back at the respawn point in the middle, far inside the reach: the camera is with the body.
    human->Finish();
    arena.Run(2.5);
    ExpectSettledOver(human->ThisTransform()->Position(), Rig()->cam_game_body->followOffset);
}

// Played by the autopilot for half a minute (turns, turns about, jumps, falls
// and returns): the camera never turns, and a 9:16 phone picture shows at
// least 0.6 s of travel at the base speed ahead of the body in its heading.
TEST(CameraRig, OneOrientationAllMatchAndTheFloorAheadInEveryHeading) {
    PresentationArena arena;
    arena.ToGo();
    auto* autopilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    autopilot->touches = static_cast<ScriptedTouches*>(arena.game.rt.GetSystem<InputSystem>()->Source());
    PlayerMove* human = PresentationArena::Body(0);
    const glm::quat orientation = Camera::Main()->Owner()->Rotation();
    const float wanted = 0.6f * 45.0f;
    int shortFrames = 0;
    float least = 1e9f;
    int headings[4] = {0, 0, 0, 0};
    int returns = 0;
    bool wasFalling = false;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        arena.game.Frames(1);
        ASSERT_GT(std::fabs(glm::dot(Camera::Main()->Owner()->Rotation(), orientation)), 1.0f - 1e-6f) << "frame " << frame;
        returns += wasFalling && !human->isFall ? 1 : 0;
        wasFalling = human->isFall;
        if (human->isFall || !human->Enabled()) {
            continue;
        }
        const glm::vec3 heading = ViewAhead::Heading(*human);
        headings[heading.x > 0.5f ? 0 : heading.x < -0.5f ? 1 : heading.z > 0.5f ? 2 : 3]++;
        const float ahead = ViewAhead::Distance(*Camera::Main(), *human, 1080.0f, 1920.0f);
        shortFrames += ahead < wanted ? 1 : 0;
        least = std::min(least, ahead);
    }
    EXPECT_EQ(shortFrames, 0) << "the least floor ahead: " << least << " units";
    for (int h = 0; h < 4; ++h) {
        EXPECT_GT(headings[h], 30) << "heading " << h << " was played";
    }
    EXPECT_GE(returns, 1) << "a respawn was played";
    EXPECT_GE(autopilot->Swipes(), 10);
}

TEST(CameraRig, SnapJumpsAtOnceAndThePendingRestoreStillRuns) {
    PresentationArena arena;
    arena.ToGo();
    arena.Run(0.5);
    const std::vector<float> authored = Rig()->cam_game_values;
    EXPECT_EQ(Smoothing(), authored);
    for (float value : authored) {
        EXPECT_GE(value, 0.0f);
    }
    EXPECT_GT(authored[2], 0.0f) << "the authored follow is smoothed";

    PlayerMove* human = PresentationArena::Body(0);
    human->Finish();
    Rig()->GameSceneSmooth(0.0f);
    EXPECT_EQ(Smoothing(), std::vector<float>(8, 0.0f));
    human->ThisTransform()->SetPosition(glm::vec3(30.0f, 2.5f, 40.0f));
    arena.game.Frames(1);
    ExpectSettledOver(glm::vec3(30.0f, 2.5f, 40.0f), Rig()->cam_game_body->followOffset);

    // A fall 0.05 s after a restore was scheduled: the pending restore still brings the smoothing back.
    Rig()->RestoreGameSceneSmooth();
    arena.Run(0.05);
    EXPECT_EQ(Smoothing(), std::vector<float>(8, 0.0f));
    Rig()->GameSceneSmooth(0.0f);
    arena.Run(0.07);
    EXPECT_FALSE(Rig()->IsInvoking("RestoreSmooth"));
    EXPECT_EQ(Smoothing(), authored);
}

TEST(CameraRig, ShakeImpulsesFadeOutAndTheFallShakesHarder) {
    PresentationArena arena;
    const auto peak = [&](int id) {
        Rig()->Impulse(id);
        float strongest = 0.0f;
        double t = 0.0;
        while (Rig()->cam_impulse[static_cast<size_t>(id)]->IsActive(Time::Now()) && t < 5.0) {
            arena.game.Frames(1);
            t += PresentationArena::kDt;
            strongest = std::max(strongest, glm::length(Rig()->Brain()->ShakeOffset()));
        }
        arena.game.Frames(1);
        EXPECT_EQ(Rig()->Brain()->ShakeOffset(), glm::vec3(0.0f)) << "impulse " << id << " is over";
        return strongest;
    };
    ASSERT_GE(Rig()->cam_impulse.size(), 2u);
    const float fall = peak(0);
    const float pickup = peak(1);
    EXPECT_GT(pickup, 0.0f);
    EXPECT_GT(fall, 2.0f * pickup);

    // The shakes are the builder's list and the ids the code's own: an id past the list is a slip.
    test::ExpectProgrammerError([] { Rig()->Impulse(7); }, "CameraManager: no impulse source 7");
}

TEST(CameraRig, BackInTheMenuTheAnimationAloneMovesTheCamera) {
    PresentationArena arena;
    arena.ToGo();
    Rig()->SetFollowOffset(16.0f);
    MainMenu::Instance()->Reset();
    EXPECT_EQ(Rig()->cam_game->Follow, nullptr);
    EXPECT_EQ(Rig()->cam_game->LookAt, nullptr);
    EXPECT_TRUE(Rig()->anim_camera->Enabled());
    EXPECT_EQ(Rig()->anim_camera->Owner(), Rig()->cam_game->Owner()) << "the menu animation moves the virtual camera";
    EXPECT_FLOAT_EQ(Rig()->cam_game_body->followOffset.y, kMenuHeight);
    arena.game.Frames(1);
    const glm::vec3 before = PresentationArena::CameraPosition();
    arena.Run(2.0);
    const glm::vec3 after = PresentationArena::CameraPosition();
    EXPECT_GT(glm::length(after - before), 0.5f) << "the menu sway moves the camera";
    const glm::vec3 toCentre = glm::normalize(ArenaLayout::Game().Centre() - after);
    EXPECT_GT(glm::dot(PresentationArena::CameraForward(), toCentre), 0.99f) << "it looks at the arena";
}

TEST(CameraRig, TallScreensArePhonesAndWideOnesTablets) {
    PresentationArena arena;
    ASSERT_FALSE(UIManager::uiScale().empty());
    CanvasScaler* scaler = nullptr;
    for (CanvasScaler* s : UIManager::uiScale()) {
        scaler = s != nullptr ? s : scaler;
    }
    ASSERT_NE(scaler, nullptr);
    const struct {
        int width;
        int height;
        bool tablet;
    } kCases[] = {{1080, 1920, false}, {1536, 2048, true}, {1000, 1720, false}, {1000, 1719, true}};
    for (const auto& c : kCases) {
        Screen::SetSize(c.width, c.height);
        Rig()->UpdateCameraResolution();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.tablet ? 1.0f : 0.0f) << c.width << " x " << c.height;
    }
}

TEST(CameraRig, BackgroundFollowsTheThemeAndBloomAndMsaaSwitch) {
    PresentationArena arena;
    LightingManager* lighting = LightingManager::Instance();
    for (int draw = 0; draw < 3; ++draw) {
        lighting->RandomLighting();
        EXPECT_EQ(Rig()->MainCamera->BackgroundColor(),
                  lighting->BackgroundColor.at(static_cast<size_t>(lighting->lightType)));
    }
    Rig()->setBloom(false);
    EXPECT_FALSE(Rig()->bloomEffect->Enabled());
    Rig()->setBloom(true);
    EXPECT_TRUE(Rig()->bloomEffect->Enabled());
    Rig()->SetMSAA(false);
    EXPECT_FALSE(Rig()->MainCamera->AllowMSAA());
}

}  // namespace
}  // namespace arena::test
