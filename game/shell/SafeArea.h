#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace arena {

class RectTransform;

// Keeps a screen panel inside the display's safe area (clear of cut-outs and
// rounded corners). Fitted once per activation; a screen that turns later is
// not re-fitted.
class SafeArea : public Component {
public:
    RectTransform* Panel = nullptr;  // the panel's own rectangle, found when first activated
    Rect LastSafeArea{};             // the safe area last applied, in pixels

    void Awake() override;

    // Reads the device's safe area and fits the panel when it changed.
    void Refresh();

private:
    void ApplySafeArea(const Rect& r);
};

}  // namespace arena
