/*
 * Gathers the camera parts below its object in Awake, connects the brain to the match camera and
 * the shakes, and takes a snapshot of the authored smoothing. From then on AssignPlayer and
 * MainMenu switch the rig between following a body and playing the menu animation. GameSceneSmooth
 * overwrites the live smoothing while the snapshot stays as it was, so RestoreSmooth can bring the
 * authored values back after any number of overwrites. A part that was not found is passed over by
 * null checks.
 */
#include "game/presentation/CameraManager.h"

#include <string>

#include "game/presentation/CameraAim.h"
#include "game/presentation/CameraBrain.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraImpulseSource.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/VirtualCamera.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"
#include "platform/device/Device.h"
#include "platform/device/QualitySettings.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

namespace arena {

namespace {

constexpr int kTargetFrameRate = 60;
constexpr int kNeverSleep = -1;
constexpr float kRestoreDelay = 0.1f;
constexpr float kTabletRatio = 1.72f;  // height / width below this is a wide, tablet-like screen
constexpr int kHumanPlayer = 0;

}  // namespace

void CameraManager::Awake() {
    PublishInstance(this);
    // The order in which the sources are found becomes the id that Impulse takes, so reordering
    // them in the scene changes which shake an id plays.
    Owner()->GetComponentsInChildren(cam_impulse, true);
    MainCamera = Owner()->GetComponentInChildren<Camera>(true);
    brain_ = Owner()->GetComponentInChildren<CameraBrain>(true);
    cam_game = Owner()->GetComponentInChildren<VirtualCamera>(true);
    cam_game_body = Owner()->GetComponentInChildren<CameraFollow>(true);
    cam_game_aim = Owner()->GetComponentInChildren<CameraAim>(true);
    bloomEffect = Owner()->GetComponentInChildren<Bloom>(true);
    if (brain_ != nullptr) {
        brain_->liveCamera = cam_game;
        // This copies the list: a source added to cam_impulse later would not reach the brain.
        brain_->impulses = cam_impulse;
    }
    QualitySettings::SetTargetFrameRate(kTargetFrameRate);
    if (cam_game_body != nullptr && cam_game_aim != nullptr) {
        // The slot order must match the indices in WriteSmoothing: 0, 1 and 5 to 7 belong to the
        // aim, 2 to 4 to the follow. If either part is missing, the eight zeros from the header
        // stay, so a restore still has eight values to read.
        cam_game_values = {cam_game_aim->horizontalDamping, cam_game_aim->verticalDamping,
                           cam_game_body->xDamping,         cam_game_body->yDamping,
                           cam_game_body->zDamping,         cam_game_aim->deadZoneWidth,
                           cam_game_aim->lookaheadTime,     cam_game_aim->lookaheadSmoothing};
    } else {
        Log::Line("CameraManager: the match camera has no follow or aim part");
    }
    Device::SetSleepTimeout(kNeverSleep);
    anim_camera = Owner()->GetComponentInChildren<Animator>(true);
}

void CameraManager::Start() {
    UpdateCameraResolution();
}

void CameraManager::UpdateCameraResolution() {
    // A 1080 by 1920 screen gives 1.78 and counts as a phone; 1536 by 2048 gives 1.33, below 1.72,
    // and counts as a tablet.
    const float ratio = static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width());
    UIManager::SetScreen(ratio < kTabletRatio);
}

void CameraManager::AssignPlayer() {
    PlayersManager* roster = PlayersManager::Instance();
    // No roster and no body both end as null here. The switch to the match view still goes
    // through, with the camera's targets cleared.
    GameObject* body = roster != nullptr ? roster->PlayerTransform(kHumanPlayer) : nullptr;
    if (body == nullptr) {
        Log::Line("CameraManager: no body of the human player to follow");
    }
    if (cam_game != nullptr) {
        cam_game->Follow = body;
        cam_game->LookAt = body;
    }
    if (anim_camera != nullptr) {
        // The menu animation and the match follow take turns on the camera; MainMenu turns the
        // animator on again.
        anim_camera->SetEnabled(false);
    }
}

void CameraManager::MainMenu() {
    if (cam_game != nullptr) {
        cam_game->holdOverFloor = false;  // a match that ended with the human out
        cam_game->Follow = nullptr;
        cam_game->LookAt = nullptr;
    }
    if (anim_camera != nullptr) {
        anim_camera->SetEnabled(true);
    }
    SetFollowOffset(StaticValues::cam_view_offset);
}

void CameraManager::Impulse(int impusleID) {
    // The size is cast to int so that a negative id is compared as a signed number. With two
    // sources, ids 0 and 1 pass, while -1 and 2 are reported before anything is indexed.
    if (impusleID < 0 || impusleID >= static_cast<int>(cam_impulse.size()) ||
        cam_impulse[static_cast<size_t>(impusleID)] == nullptr) {
        ProgrammerError("CameraManager: no impulse source " + std::to_string(impusleID));
        return;
    }
    cam_impulse[static_cast<size_t>(impusleID)]->GenerateImpulse();
}

void CameraManager::SetFollowOffset(float value) {
    // The sideways and depth parts of the offset keep their values.
    if (cam_game_body != nullptr) {
        cam_game_body->followOffset.y = value;
    }
}

void CameraManager::GameSceneSmooth(float value) {
    // The dead zone and look-ahead are overwritten too. With 0, CameraAim computes no lead and its
    // slide goal returns to zero, so the target goes back to its unshifted place in the picture.
    const float values[8] = {value, value, value, value, value, value, value, value};
    WriteSmoothing(values);
}

void CameraManager::HoldOverFloor(bool hold) {
    if (cam_game != nullptr) {
        cam_game->holdOverFloor = hold;
    }
}

void CameraManager::RestoreGameSceneSmooth() {
    // The camera needs at least one tick with the overwritten values for a snap to show; at 60
    // frames a second the delay spans about six.
    Invoke("RestoreSmooth", kRestoreDelay, &CameraManager::RestoreSmooth);
}

void CameraManager::RestoreSmooth() {
    WriteSmoothing(cam_game_values.data());
}

// Reads indices 0 to 7, so values must point to at least eight floats in the order of
// cam_game_values.
void CameraManager::WriteSmoothing(const float* values) {
    if (cam_game_aim != nullptr) {
        cam_game_aim->horizontalDamping = values[0];
        cam_game_aim->verticalDamping = values[1];
        cam_game_aim->deadZoneWidth = values[5];
        cam_game_aim->lookaheadTime = values[6];
        cam_game_aim->lookaheadSmoothing = values[7];
    }
    if (cam_game_body != nullptr) {
        cam_game_body->xDamping = values[2];
        cam_game_body->yDamping = values[3];
        cam_game_body->zDamping = values[4];
    }
}

void CameraManager::UpdateSolidColor() {
    // The colour is pulled from the lighting manager, which calls this after each theme change.
    // Without a lighting manager the camera keeps its background.
    LightingManager* lighting = LightingManager::Instance();
    if (MainCamera != nullptr && lighting != nullptr) {
        MainCamera->SetBackgroundColor(lighting->CurrentBackground());
    }
}

void CameraManager::setBloom(bool value) {
    if (bloomEffect != nullptr) {
        bloomEffect->SetEnabled(value);
    }
}

void CameraManager::SetMSAA(bool value) {
    if (MainCamera != nullptr) {
        MainCamera->SetAllowMSAA(value);
    }
}

}  // namespace arena
