#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace arena {

class Canvas;
class GameObject;

// The layout of a user-interface object inside its parent's rectangle. Its
// anchors are fractions of the parent's rectangle; its pivot is the fraction
// of its own rectangle that sits at anchoredPosition (measured from the anchor
// reference point); sizeDelta is what its size adds to the anchors' span.
// Its object's local scale (x, y) and rotation apply around the pivot; its
// local position is not used. Layout is computed on demand from these fields,
// so setting them needs no notification. Units are canvas units: pixels of
// the canvas's reference resolution.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The object's RectTransform, added (with these defaults) if it has none.
    static RectTransform* Ensure(GameObject* object);

    // Stretches to fill the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Fixed size at a point of the parent: anchors and pivot both at anchor.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The own rectangle in local space (the origin is the pivot).
    Rect LocalRect() const;
    // The size of the own rectangle.
    glm::vec2 Size() const { return LocalRect().Size(); }
    // From local space to the root canvas's space (canvas units; for a screen
    // canvas the origin is the bottom-left of the screen).
    glm::mat3 LocalToCanvas() const;
    // The own rectangle's bounds in canvas space and in screen pixels (under a
    // world canvas, screen values are canvas values: project them with Canvas::CanvasToWorld).
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The four corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void ScreenCorners(glm::vec2 out[4]) const;
    // A screen pixel in local space, and whether it lies on the own rectangle.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The outermost canvas above (or on) this object, or null outside any canvas.
    Canvas* RootCanvas() const;
    // The RectTransform of the parent object, or null (a root, or a plain parent).
    RectTransform* ParentRect() const;

    // While one lives, nothing may change the layout (a drawing pass): each object's layout is
    // worked out once, and its children's start from it, instead of every query walking up to
    // the root canvas and down again. The figures are the same either way.
    class HeldLayout {
    public:
        HeldLayout();
        ~HeldLayout();
        HeldLayout(const HeldLayout&) = delete;
        HeldLayout& operator=(const HeldLayout&) = delete;
    };
};

}  // namespace arena
