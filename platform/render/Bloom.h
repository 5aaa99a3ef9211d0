#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace arena {

// The bloom post-process: bright parts of the picture bleed a soft glow. It
// acts while this component is enabled on an active object (the quality
// setting switches it); the first such one in the scene sets the look.
class Bloom : public Component {
public:
    Bloom();
    ~Bloom() override;

    // Brightness above which a pixel glows: the largest colour channel plus the
    // emission of the surface drawn there (1: only what gives off light glows).
    float Threshold() const { return threshold_; }
    void SetThreshold(float threshold) { threshold_ = threshold; }
    // How strongly the glow is added back.
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }

    // The bloom in charge this frame, or null when none is enabled.
    static Bloom* Active();

private:
    float threshold_ = 1.0f;
    float intensity_ = 1.0f;
    size_t slot_ = 0;
};

}  // namespace arena
