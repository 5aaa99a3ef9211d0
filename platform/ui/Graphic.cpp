/*
 * Works out a graphic's final colour, its clip and whether a touch hits it, by combining its own
 * fields with the masks and canvas groups above it. Raycast builds on Rect and ScreenClip, so
 * touches and clipping use the same mask rectangles.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {

// The screen rectangle a mask on o clips to, if o carries an enabled one.
bool MaskRectOf(const GameObject* o, arena::Rect& out) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt == nullptr) {
        return false;
    }
    if (const RectMask* rm = o->GetComponent<RectMask>(); rm != nullptr && rm->Enabled()) {
        out = rt->ScreenRect();
        // Padding is in canvas units: 4 at a scale factor of 2 takes 8 pixels off each side,
        // leaving 84 of a width of 100. Too much padding gives zero size, which contains no point.
        const float pad =
            rm->padding * (rt->RootCanvas() != nullptr ? rt->RootCanvas()->ScaleFactor() : 1.0f);
        out = {out.x + pad, out.y + pad, std::max(0.0f, out.width - 2.0f * pad),
               std::max(0.0f, out.height - 2.0f * pad)};
        return true;
    }
    if (const Mask* m = o->GetComponent<Mask>(); m != nullptr && m->Enabled()) {
        out = rt->ScreenRect();
        return true;
    }
    return false;
}

}  // namespace

void Graphic::Awake() {
    rect_ = RectTransform::Ensure(Owner());
}

RectTransform* Graphic::Rect() const {
    // Covers calls made before Awake. A failed lookup is tried again next time.
    if (rect_ == nullptr && Owner() != nullptr) {
        rect_ = Owner()->GetComponent<RectTransform>();
    }
    return rect_;
}

Canvas* Graphic::RootCanvas() const {
    const RectTransform* rt = Rect();
    return rt != nullptr ? rt->RootCanvas() : nullptr;
}

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 c = color * tint;
    if (greyness > 0.0f) {
        // Full greyness turns pure red into 0.299 in all three channels; alpha is untouched.
        const float grey = glm::dot(glm::vec3(c), glm::vec3(0.299f, 0.587f, 0.114f));
        c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), std::min(greyness, 1.0f)), c.a);
    }
    c.a *= CanvasGroup::AlphaAt(Owner());
    return c;
}

bool Graphic::ScreenClip(arena::Rect& clip) const {
    bool any = false;
    // Starts at the parent, so a mask does not clip the graphic on its own object.
    for (const GameObject* o = Owner()->Parent(); o != nullptr; o = o->Parent()) {
        arena::Rect r;
        if (MaskRectOf(o, r)) {
            // The first mask is copied, because intersecting with the caller's unset rectangle
            // would be meaningless.
            clip = any ? clip.Intersect(r) : r;
            any = true;
        }
    }
    return any;
}

bool Graphic::Raycast(glm::vec2 screen) const {
    const RectTransform* rt = Rect();
    if (!raycastTarget || rt == nullptr || !IsActiveAndEnabled() ||
        !CanvasGroup::BlocksRaycastsAt(Owner())) {
        return false;
    }
    if (!rt->ContainsScreenPoint(screen)) {
        return false;
    }
    arena::Rect clip;
    return !ScreenClip(clip) || clip.Contains(screen);
}

}  // namespace arena
