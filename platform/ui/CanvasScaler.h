#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

// Scales a canvas with the screen: the canvas keeps its reference resolution
// by fitting the reference width (match 0), the reference height (match 1) or
// a blend in between, taken on a logarithmic scale. Sits on the canvas's object.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0 fits the width, 1 the height
    float scaleFactor = 1.0f;         // used by ConstantPixelSize

    // Screen pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    // The same for any screen size (tests and tools).
    float ScaleFactorFor(glm::vec2 screen) const;
};

}  // namespace arena
