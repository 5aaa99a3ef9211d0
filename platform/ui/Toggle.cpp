/*
 * Holds an on/off value and mirrors it in the graphic's tint alpha. A click goes through SetIsOn,
 * which stores and draws a changed value before it calls the listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace arena {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    (void)e;
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::UpdateGraphic() {
    if (graphic != nullptr) {
        graphic->tint.a = isOn_ ? 1.0f : 0.0f;
    }
}

}  // namespace arena
