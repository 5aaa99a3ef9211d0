#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace arena {

// The camera rig as authored in assets/presentation/camera.json: the match
// camera's follow and aim smoothing, the shakes, the menu sway and the bloom.
// The values below are the built-in ones a missing or broken file leaves.
struct CameraRigSettings {
    struct Shake {
        float amplitude = 0.3f;
        float frequency = 14.0f;
        float duration = 0.4f;
        float strength = 1.0f;
    };

    float fieldOfView = 58.0f;
    glm::vec3 followOffset{0.0f, 15.0f, -9.0f};
    float xDamping = 0.12f;
    float yDamping = 0.3f;
    float zDamping = 0.12f;
    float horizontalDamping = 0.03f;
    float verticalDamping = 0.04f;
    float deadZoneWidth = 0.04f;
    float lookaheadTime = 0.03f;
    float lookaheadSmoothing = 0.25f;
    float pitch = 55.0f;  // the match camera's fixed look down from the horizon, degrees
    std::vector<Shake> shakes{{0.6f, 11.0f, 0.6f, 1.0f}, {0.12f, 18.0f, 0.2f, 1.0f}};  // fall, pickup
    float menuFieldOfView = 58.0f;
    float menuDistance = 34.0f;
    float menuHeight = 26.0f;
    float menuLookHeight = 0.0f;
    float menuSwayDegrees = 28.0f;
    float menuSwaySeconds = 14.0f;
    float bloomThreshold = 1.0f;
    float bloomIntensity = 0.7f;
    int msaaSamples = 4;

    static constexpr const char* kFile = "presentation/camera.json";
    static CameraRigSettings Load(const char* relative = kFile);
};

}  // namespace arena
