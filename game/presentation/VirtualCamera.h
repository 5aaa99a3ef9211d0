#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class CameraAim;
class CameraFollow;
class GameObject;

// A virtual camera: a placement the camera brain copies to the real camera.
// With a follow target its follow part moves it; with a look-at target its aim
// part gives it its fixed orientation and slides it to frame the target. Without targets it stays where it is (the menu animation
// moves it then). The targets are plain pointers to scene objects.
class VirtualCamera : public Component {
public:
    GameObject* Follow = nullptr;
    GameObject* LookAt = nullptr;
    float fieldOfView = 60.0f;      // vertical, degrees, handed to the real camera while following a target
    float idleFieldOfView = 60.0f;  // the same without a follow target (the menu view)
    // While holdOverFloor is on (the human is out after a fall) the camera goes with its targets
    // only this far (world x, z) from the floor's middle: a body that flew off the border and
    // fell leaves the floor's edge in the picture, not empty sky.
    glm::vec2 floorCentre{0.0f};
    float floorReach = 1e9f;
    bool holdOverFloor = false;

    void Awake() override;

    // Moves and turns this object towards its targets over dt seconds (the brain calls it every frame).
    void UpdateRig(float dt, float aspect);
    // The field of view the real camera should have now.
    float ActiveFieldOfView() const { return Follow != nullptr ? fieldOfView : idleFieldOfView; }
    CameraFollow* Body() const { return body_; }
    CameraAim* Aim() const { return aim_; }

private:
    glm::vec3 OverFloor(const glm::vec3& position) const;

    CameraFollow* body_ = nullptr;
    CameraAim* aim_ = nullptr;
    GameObject* lastFollow_ = nullptr;
    GameObject* lastLookAt_ = nullptr;
    glm::vec3 followPosition_{0.0f};  // where the follow part has brought the camera, before the aim's slide
};

}  // namespace arena
