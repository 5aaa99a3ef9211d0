#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Camera;
class CameraImpulseSource;
class VirtualCamera;

// Sits on the main camera and drives it from the live virtual camera after
// every other frame tick: updates the virtual camera, copies its placement and
// field of view, and adds the shake of every live impulse source.
class CameraBrain : public Component {
public:
    VirtualCamera* liveCamera = nullptr;            // set by the rig owner
    std::vector<CameraImpulseSource*> impulses;     // set by the rig owner

    void Awake() override;
    void LateUpdate() override;

    // The shake added to the camera in the last frame.
    const glm::vec3& ShakeOffset() const { return shake_; }

private:
    Camera* camera_ = nullptr;
    glm::vec3 shake_{0.0f};
};

}  // namespace arena
