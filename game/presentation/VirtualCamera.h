#pragma once

#include "platform/core/Component.h"

namespace arena {

class CameraAim;
class CameraFollow;
class GameObject;

// A virtual camera: a placement the camera brain copies to the real camera.
// With a follow target its follow part moves it; with a look-at target its aim
// part turns it. Without targets it stays where it is (the menu animation
// moves it then). The targets are plain pointers to scene objects.
class VirtualCamera : public Component {
public:
    GameObject* Follow = nullptr;
    GameObject* LookAt = nullptr;
    float fieldOfView = 60.0f;  // vertical, degrees, handed to the real camera

    void Awake() override;

    // Moves and turns this object towards its targets over dt seconds (the brain calls it every frame).
    void UpdateRig(float dt, float aspect);
    CameraFollow* Body() const { return body_; }
    CameraAim* Aim() const { return aim_; }

private:
    CameraFollow* body_ = nullptr;
    CameraAim* aim_ = nullptr;
    GameObject* lastFollow_ = nullptr;
    GameObject* lastLookAt_ = nullptr;
};

}  // namespace arena
