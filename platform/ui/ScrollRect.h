#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class RectTransform;

// A scroll view: dragging moves the content rectangle inside the viewport
// along the allowed axes, clamped so the content never leaves a gap (when it
// is larger than the viewport), and it glides on with decaying speed after the
// finger is lifted. Normalized position: (0, 0) shows the content's lower-left, (1, 1) its
// upper-right.
class ScrollRect : public Component, public PointerHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // the scroll view's own rectangle when left null
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the fraction of speed left after one second
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    glm::vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    // Glides with the unscaled frame delta, so it moves while the game is paused.
    void LateUpdate() override;
    void OnDisable() override;

    unsigned PointerCapabilities() const override { return kDrag; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

private:
    RectTransform* View() const;
    // Moves the content by delta canvas units along the allowed axes; returns the movement done.
    glm::vec2 MoveContent(glm::vec2 delta);
    glm::vec2 ScreenToContentParent(glm::vec2 screenDelta) const;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
};

}  // namespace arena
