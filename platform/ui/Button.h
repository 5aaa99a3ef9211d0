#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

// A push button: a touch that goes down on it and is lifted over it calls
// onClick, if the button is interactable at that moment.
class Button final : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks it as a touch would (the autopilot uses this); nothing when not interactable.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace arena
