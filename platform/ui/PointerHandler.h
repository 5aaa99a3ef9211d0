#pragma once

#include <glm/glm.hpp>

namespace arena {

// What the event system tells a widget about one finger. Positions are screen pixels.
struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // movement since the last frame
    glm::vec2 pressPosition{0.0f};  // where the finger went down
    bool dragging = false;
};

// A widget that takes touches: the event system finds, for the graphic under
// a finger, the nearest handler on that object or above that can press
// (down, up, click) and the nearest that can drag; they may differ (a button
// inside a scroll view). Components implement it next to Component.
class PointerHandler {
public:
    enum Capability : unsigned { kPress = 1, kDrag = 2 };

    virtual ~PointerHandler() = default;
    virtual unsigned PointerCapabilities() const = 0;
    // Drags start at once (slider) instead of after the drag threshold.
    virtual bool DragsImmediately() const { return false; }

    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    // The finger is over the pressed handler again (true) or left it (false).
    virtual void OnPointerInside(bool inside) { (void)inside; }
    // The press ends: lifted, canceled, or handed over to a drag of another handler.
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    // Lifted over the handler that it pressed, with no drag of another handler in between.
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    virtual void OnBeginDrag(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
    virtual void OnEndDrag(const PointerEvent& e) { (void)e; }
};

}  // namespace arena
