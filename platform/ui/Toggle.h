#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class Graphic;

// An on/off switch: a click flips it. Its check graphic is shown while on
// (through the graphic's tint alpha, so its enabled flag stays with its owner).
class Toggle : public Selectable {
public:
    Graphic* graphic = nullptr;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Sets the value; onValueChanged runs when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void UpdateGraphic();

    bool isOn_ = false;
};

}  // namespace arena
