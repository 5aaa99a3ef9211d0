/*
 * Converts the screen's safe rectangle from pixels into anchor fractions, with Awake finding the
 * panel that Refresh then fits.
 */
#include "game/shell/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace arena {

void SafeArea::Awake() {
    Panel = RectTransform::Ensure(Owner());
    Refresh();
}

void SafeArea::Refresh() {
    const Rect area = Screen::SafeArea();
    if (area != LastSafeArea) {
        ApplySafeArea(area);
    }
}

void SafeArea::ApplySafeArea(const Rect& r) {
    LastSafeArea = r;
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    // On a display 1000 pixels wide, x 50 and width 900 give anchors 0.05 and 0.95.
    Panel->anchorMin = glm::vec2(r.x / width, r.y / height);
    Panel->anchorMax = glm::vec2((r.x + r.width) / width, (r.y + r.height) / height);
}

}  // namespace arena
