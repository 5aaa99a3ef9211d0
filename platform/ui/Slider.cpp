/*
 * Holds a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track, then a value, and ends in Set like the other setters. Set
 * clamps, redraws and notifies in that order, so listeners find the visuals already matching the
 * value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet its fraction may have moved: value 5
    // goes from 0.5 to 0.25 when the maximum rises from 10 to 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    const float span = maxValue_ - minValue_;
    // A reversed range works too: minimum 10, maximum 0 and value 7 give -3 / -10 = 0.3.
    return span == 0.0f ? 0.0f : std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    Set(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f), true);
}

float Slider::Clamp(float v) const {
    // std::clamp would let NaN through, and NaN never equals value_, so it is replaced first.
    if (std::isnan(v)) {
        v = minValue_;
    }
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Stopping on an equal value also lets a listener set the same value again without looping.
    if (v == value_) {
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect != nullptr) {
        // At n = 0.3, a reversed fill spans 0.7 to 1 and its handle sits at 0.7.
        fillRect->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
        fillRect->anchorMax[axis] = reversed ? 1.0f : n;
    }
    if (handleRect != nullptr) {
        handleRect->anchorMin[axis] = reversed ? 1.0f - n : n;
        handleRect->anchorMax[axis] = handleRect->anchorMin[axis];
    }
}

void Slider::ValueFromPointer(glm::vec2 screen) {
    RectTransform* area = nullptr;
    if (handleRect != nullptr) {
        // Anchors are fractions of the parent, so measuring the finger there puts the handle under
        // it.
        area = handleRect->ParentRect();
    } else if (fillRect != nullptr) {
        area = fillRect->ParentRect();
    }
    if (area == nullptr) {
        area = Owner()->GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const glm::vec2 local = area->ScreenToLocal(screen);
    const Rect r = area->LocalRect();
    const float size = r.Size()[axis];
    // Without a usable position or length there is no fraction to compute, so the value is kept.
    if (std::isnan(local[axis]) || size <= 0.0f) {
        return;
    }
    float t = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
    // On a track from -100 to 100, a local -50 gives t = 0.25, or 0.75 when reversed.
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // The base handler returns without a result when the widget is not interactable, so the check
    // is repeated before the value jumps to the finger.
    if (IsInteractable()) {
        ValueFromPointer(e.position);
    }
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) {
        ValueFromPointer(e.position);
    }
}

}  // namespace arena
