#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

// One kind of camera shake: a signal (amplitude in world units, frequency in
// hertz, duration in seconds) scaled by strength. GenerateImpulse starts it;
// the camera brain adds the offsets of every live impulse to the camera. The
// shake is a fixed sum of sines, so it never draws from the game's random numbers.
class CameraImpulseSource : public Component {
public:
    float amplitude = 0.3f;
    float frequency = 14.0f;
    float duration = 0.4f;
    float strength = 1.0f;
    glm::vec3 direction{1.0f, 1.0f, 0.6f};  // how much each world axis shakes

    // Starts the shake now (a shake already running starts again).
    void GenerateImpulse();
    // The offset the shake adds to the camera at game time now; zero outside the shake.
    glm::vec3 OffsetAt(double now) const;
    bool IsActive(double now) const;

private:
    double startTime_ = -1.0;
};

}  // namespace arena
