/*
 * Routes pointer clicks through Click, so both meet the same interactable check.
 */
#include "platform/ui/Button.h"

namespace arena {

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerClick(const PointerEvent& e) {
    (void)e;
    Click();
}

}  // namespace arena
