/*
 * Turns a screen size into pixels per canvas unit, falling back to 1 where a size or fixed factor
 * is not positive.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Screen.h"

namespace arena {

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor(
        glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms keeps a 2x-wide, 0.5x-tall screen at scale 1 for match 0.5.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For the 1080x1920 reference, a 2160x1920 screen gives logarithms 1 and 0: match 0 yields 2,
    // match 1 yields 1, match 0.5 about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace arena
