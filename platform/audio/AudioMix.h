#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace arena {

// How one sound reaches the listener: its gain and the direction it comes
// from, in the listener's frame (x right, y up, -z ahead). The attenuation is
// ours rather than the device's so that spatial blend, the listener volume and
// the silent back end all follow one rule.
class AudioMix {
public:
    struct Emitter {
        glm::vec3 position{0.0f};
        float volume = 1.0f;         // the source's volume times the one-shot scale
        float spatialBlend = 0.0f;   // 0 = 2D (no panning, no distance), 1 = fully 3D
        float minDistance = 1.0f;    // full volume up to here
        float maxDistance = 500.0f;  // no further attenuation beyond here
        bool ignoreListenerVolume = false;
    };
    struct Ear {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float volume = 1.0f;  // the global listener volume
    };
    struct Result {
        float gain = 0.0f;
        glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length, listener frame
    };

    // Inverse-distance attenuation clamped to [minDistance, maxDistance]: 1 up to min, min / d
    // beyond.
    static float Attenuation(float distance, float minDistance, float maxDistance);
    // The gain and direction of an emitter heard by an ear.
    static Result Compute(const Emitter& emitter, const Ear& ear);
};

}  // namespace arena
