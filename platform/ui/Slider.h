#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rectangle and a
// handle whose anchors follow the value; dragging on it sets the value from
// the finger's place along the fill area (the handle's or fill's parent, else
// the slider's own rectangle).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-clamps the value (and notifies when it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; onValueChanged runs when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override;
    unsigned PointerCapabilities() const override { return kPress | kDrag; }
    bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void ValueFromPointer(glm::vec2 screen);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace arena
