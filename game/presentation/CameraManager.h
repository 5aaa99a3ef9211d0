#pragma once

#include <cstdint>
#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class Bloom;
class Camera;
class CameraAim;
class CameraBrain;
class CameraFollow;
class CameraImpulseSource;
class VirtualCamera;

// The scene's camera rig: the menu camera animation, the match camera that
// follows the human player's body, shakes, the smoothing snap and restore,
// the background colour, bloom and anti-aliasing. Every part sits below this
// object in the scene and is found when it is created; the manager owns none.
class CameraManager : public Component, public SingleInstance<CameraManager> {
public:
    Camera* MainCamera = nullptr;
    VirtualCamera* cam_game = nullptr;
    CameraFollow* cam_game_body = nullptr;
    CameraAim* cam_game_aim = nullptr;
    std::vector<CameraImpulseSource*> cam_impulse;  // 0 the fall shake, 1 the pickup shake
    Bloom* bloomEffect = nullptr;
    Animator* anim_camera = nullptr;
    // The authored smoothing: aim horizontal, aim vertical, follow X, Y, Z, dead zone, look-ahead time, look-ahead smoothing.
    std::vector<float> cam_game_values = std::vector<float>(8, 0.0f);

    void Awake() override;
    void Start() override;

    // Match view: follow and look at the human player's body.
    void AssignPlayer();
    // Menu view: no targets, the menu animation moves the camera, height 15.
    void MainMenu();
    // One shake of impulse source impusleID (0 fall, 1 pickup); other ids are logged and ignored.
    void Impulse(int impusleID);
    // The follow offset's height.
    void SetFollowOffset(float value);
    // Sets all eight smoothing values to value (0 makes the camera jump to its target).
    void GameSceneSmooth(float value);
    // While the human is out after a fall the match camera stays over the floor.
    void HoldOverFloor(bool hold);
    // Brings the authored smoothing back 0.1 s of game time from now.
    void RestoreGameSceneSmooth();
    // Brings the authored smoothing back now.
    void RestoreSmooth();
    // The camera background takes the current lighting theme's background colour.
    void UpdateSolidColor();
    void setBloom(bool value);
    void SetMSAA(bool value);
    // Tells the screen layout whether the screen is tablet-shaped (height / width below 1.72).
    void UpdateCameraResolution();

    CameraBrain* Brain() const { return brain_; }

private:
    void WriteSmoothing(const float* values);

    CameraBrain* brain_ = nullptr;
};

}  // namespace arena
