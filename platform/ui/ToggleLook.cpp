/*
 * Compares the toggle's value with the state last shown and restyles the track, knob and label
 * only when they differ, so a change made without notification is picked up too.
 */
#include "platform/ui/ToggleLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace arena {

void ToggleLook::Awake() {
    // Nothing is shown yet: the parts are usually set after the component is added.
    if (toggle == nullptr) {
        toggle = Owner()->GetComponent<Toggle>();
    }
}

void ToggleLook::LateUpdate() {
    // The initial -1 equals neither 0 nor 1, so even an off toggle is drawn once. Parts assigned
    // after that keep their look until the value flips.
    if (toggle != nullptr && static_cast<int>(toggle->IsOn()) != shown_) {
        Show(toggle->IsOn());
    }
}

void ToggleLook::Show(bool on) {
    shown_ = on ? 1 : 0;
    if (track != nullptr) {
        track->color = on ? trackOn : trackOff;
    }
    if (knob != nullptr) {
        knob->anchoredPosition = glm::vec2(on ? knobTravel : -knobTravel, 0.0f);
    }
    if (label != nullptr) {
        label->SetText(on ? onText : offText);
        label->color = on ? labelOn : labelOff;
        if (RectTransform* rect = label->Rect()) {
            rect->anchoredPosition = glm::vec2(on ? -labelTravel : labelTravel, 0.0f);
        }
    }
}

}  // namespace arena
