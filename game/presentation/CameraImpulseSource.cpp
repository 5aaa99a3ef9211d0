#include "game/presentation/CameraImpulseSource.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Time.h"

namespace arena {

namespace {

constexpr double kAttack = 0.03;  // seconds to full strength: a hit, not a swell

}  // namespace

void CameraImpulseSource::GenerateImpulse() {
    startTime_ = Time::Now();
}

bool CameraImpulseSource::IsActive(double now) const {
    return startTime_ >= 0.0 && now >= startTime_ && now - startTime_ < static_cast<double>(duration);
}

glm::vec3 CameraImpulseSource::OffsetAt(double now) const {
    if (!IsActive(now) || duration <= 0.0f) {
        return glm::vec3(0.0f);
    }
    const double t = now - startTime_;
    const double fade = 1.0 - t / static_cast<double>(duration);
    const float envelope = static_cast<float>(std::min(1.0, t / kAttack) * fade * fade);
    // Two sines a non-harmonic ratio apart per axis, with different phases, read as a rattle rather than a hum.
    const float w = glm::two_pi<float>() * frequency * static_cast<float>(t);
    const glm::vec3 wave(0.65f * std::sin(w) + 0.35f * std::sin(1.73f * w + 1.1f),
                         0.65f * std::sin(1.13f * w + 2.3f) + 0.35f * std::sin(2.07f * w + 0.4f),
                         0.65f * std::sin(0.91f * w + 4.0f) + 0.35f * std::sin(1.61f * w + 5.2f));
    return direction * wave * (amplitude * strength * envelope);
}

}  // namespace arena
