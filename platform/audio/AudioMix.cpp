/*
 * Turns an emitter and an ear into a gain and a unit direction, using one blend factor to fade
 * both from flat 2D to full 3D.
 */
#include "platform/audio/AudioMix.h"

#include <algorithm>

namespace arena {
namespace {

const glm::vec3 kAhead(0.0f, 0.0f, -1.0f);

}  // namespace

float AudioMix::Attenuation(float distance, float minDistance, float maxDistance) {
    // The floor avoids dividing by zero, and hi is never below lo, which std::clamp requires. With
    // min 2 and max 10, distance 5 gives 0.4 and distance 50 gives 0.2.
    const float lo = std::max(minDistance, 0.0001f);
    const float hi = std::max(maxDistance, lo);
    return lo / std::clamp(distance, lo, hi);
}

AudioMix::Result AudioMix::Compute(const Emitter& emitter, const Ear& ear) {
    const float blend = std::clamp(emitter.spatialBlend, 0.0f, 1.0f);
    const float listenerVolume = emitter.ignoreListenerVolume ? 1.0f : std::max(0.0f, ear.volume);
    const glm::vec3 local = glm::inverse(ear.rotation) * (emitter.position - ear.position);
    const float distance = glm::length(local);
    const float attenuation = Attenuation(distance, emitter.minDistance, emitter.maxDistance);

    Result result;
    // Volume 0.8, blend 0.5 and attenuation 0.5 give 0.8 * (0.5 + 0.25) = 0.6 at full listener
    // volume.
    result.gain =
        std::max(0.0f, emitter.volume) * listenerVolume * ((1.0f - blend) + blend * attenuation);
    // A 2D share pulls the sound towards straight ahead, which pans it to the centre.
    const glm::vec3 toward = distance > 1e-5f ? local / distance : kAhead;
    const glm::vec3 mixed = (1.0f - blend) * kAhead + blend * toward;
    const float length = glm::length(mixed);
    // At blend 0.5 a sound directly behind cancels the ahead vector to zero length, which cannot
    // be normalized.
    result.direction = length > 1e-4f ? mixed / length : kAhead;
    return result;
}

}  // namespace arena
