#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace arena {

class Canvas;
class RectTransform;

// Something a canvas draws over its object's rectangle: the base of Image and
// Text. It is drawn and hit while it is enabled on an active object; touches
// stop at it when raycastTarget is set. Its object needs a RectTransform
// (added with defaults when the graphic wakes without one).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // RGBA, 0 to 1
    bool raycastTarget = true;
    // Set by a widget's colour transition (pressed, disabled); multiplies color.
    glm::vec4 tint{1.0f};
    // Set by a widget's colour transition: how far (0..1) the colour turns to its own grey.
    float greyness = 0.0f;

    RectTransform* Rect() const;
    Canvas* RootCanvas() const;
    // The colour to draw with: color times tint, alpha times every canvas group above.
    glm::vec4 DrawColor() const;
    // The clipping rectangle in screen pixels from the enabled masks above; false when none clips.
    bool ScreenClip(arena::Rect& clip) const;
    // Whether a touch at this screen pixel hits this graphic: drawn, a raycast
    // target, not blocked by a group, on its rectangle and inside every mask above.
    bool Raycast(glm::vec2 screen) const;

    void Awake() override;

private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace arena
