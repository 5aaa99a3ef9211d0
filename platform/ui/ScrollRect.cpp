/*
 * Slides a content rectangle under a viewport in response to drags, a decaying glide or a position
 * set from code, with MoveContent as the shared step that limits a movement and applies it.
 * OnBeginDrag stops a running glide, OnDrag moves the content and measures its velocity, and after
 * OnEndDrag LateUpdate spends that velocity frame by frame. Limits are worked out in canvas space,
 * so screen movement is scaled first.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace arena {

RectTransform* ScrollRect::View() const {
    return viewport != nullptr ? viewport : Owner()->GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* view = View();
    if (content == nullptr || view == nullptr) {
        return glm::vec2(0.0f);
    }
    const Rect c = content->CanvasRect();
    const Rect v = view->CanvasRect();
    const bool allowed[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!allowed[a] || c.Size()[a] <= v.Size()[a]) {
            delta[a] = 0.0f;
            continue;
        }
        // The content's edges may not come inside the viewport's.
        const float lo = v.Max()[a] - c.Max()[a];
        const float hi = v.Min()[a] - c.Min()[a];
        // With content 0..300 and a viewport 100..200, lo is -100 and hi is 100, so a delta of 150
        // becomes 100. Content already out of bounds is pulled back even by a zero delta. Ordering
        // the bounds keeps std::clamp valid if rounding swaps them.
        delta[a] = std::clamp(delta[a], std::min(lo, hi), std::max(lo, hi));
    }
    if (delta == glm::vec2(0.0f)) {
        return delta;
    }
    glm::mat2 parentLinear(1.0f);
    if (const RectTransform* parent = content->ParentRect()) {
        // anchoredPosition is in the parent's space, so the canvas delta goes back through the
        // parent's scale and rotation; the mat2 drops translation, which must not affect a
        // movement.
        parentLinear = glm::mat2(parent->LocalToCanvas());
    }
    // A parent scaled to zero has no inverse; the content stays put and no movement is reported.
    if (std::fabs(glm::determinant(parentLinear)) < 1e-12f) {
        return glm::vec2(0.0f);
    }
    content->anchoredPosition += glm::inverse(parentLinear) * delta;
    return delta;
}

glm::vec2 ScrollRect::ScreenToContentParent(glm::vec2 screenDelta) const {
    const RectTransform* rt = Owner()->GetComponent<RectTransform>();
    const Canvas* canvas = rt != nullptr ? rt->RootCanvas() : nullptr;
    const float s = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    return screenDelta / (s > 0.0f ? s : 1.0f);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* view = View();
    if (content == nullptr || view == nullptr) {
        return glm::vec2(0.0f);
    }
    const Rect c = content->CanvasRect();
    const Rect v = view->CanvasRect();
    glm::vec2 n(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = c.Size()[a] - v.Size()[a];
        // Content 0..300 under a viewport 100..200 has range 200 and gives (100 - 0) / 200 = 0.5.
        n[a] = range > 0.0f ? (v.Min()[a] - c.Min()[a]) / range
                            : (v.Min()[a] > c.Min()[a] ? 1.0f : 0.0f);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* view = View();
    if (content == nullptr || view == nullptr) {
        return;
    }
    const Rect c = content->CanvasRect();
    const Rect v = view->CanvasRect();
    glm::vec2 delta(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = c.Size()[a] - v.Size()[a];
        if (range > 0.0f) {
            const float wantMin = v.Min()[a] - std::clamp(position[a], 0.0f, 1.0f) * range;
            delta[a] = wantMin - c.Min()[a];
        }
    }
    const bool h = horizontal;
    const bool vert = vertical;
    horizontal = vertical = true;  // setting the position is not a drag: both axes may move
    MoveContent(delta);
    // The axis flags are restored before listeners run, so a handler sees the caller's settings.
    horizontal = h;
    vertical = vert;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    (void)e;
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_) {
        return;
    }
    // Velocity comes from the movement actually done, so dragging against an end slows the glide
    // instead of storing speed.
    const glm::vec2 moved = MoveContent(ScreenToContentParent(e.delta));
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f) {
        // Smoothed so one jerky frame does not set the glide speed on its own.
        velocity_ = velocity_ + (moved / dt - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    if (moved != glm::vec2(0.0f)) {
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    (void)e;
    dragging_ = false;
    if (!inertia) {
        velocity_ = glm::vec2(0.0f);
    }
}

void ScrollRect::LateUpdate() {
    if (dragging_ || velocity_ == glm::vec2(0.0f)) {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 want = velocity_ * dt;
    const glm::vec2 moved = MoveContent(want);
    for (int a = 0; a < 2; ++a) {
        // MoveContent returns an unclamped delta unchanged, so exact comparison is enough to
        // detect a stopped axis; the other axis keeps gliding.
        if (moved[a] != want[a]) {
            velocity_[a] = 0.0f;  // hit the end
        }
    }
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half a second
    // leaves about 0.37 of the speed.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // Decay alone approaches zero without a clear end, so speeds under 1 unit per second are cut
    // off.
    if (glm::length(velocity_) < 1.0f) {
        velocity_ = glm::vec2(0.0f);
    }
    if (moved != glm::vec2(0.0f)) {
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

}  // namespace arena
