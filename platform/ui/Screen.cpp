/*
 * Keeps the display's size and safe area in per-runtime state, so the static accessors read what
 * was last stored for the current runtime.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace arena {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safe{0.0f, 0.0f, 1080.0f, 1920.0f};
};

ScreenState& State() { return Runtime::CurrentState().Get<ScreenState>(); }

}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
Rect Screen::SafeArea() {
    return State().safe;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // Both sides are raised to at least 1, so SetSize(0, -5) stores 1 x 1.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    // A resize discards the earlier safe area, so SetSafeArea has to come after SetSize.
    s.safe = {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState& s = State();
    const Rect whole{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    s.safe = area.Intersect(whole);
}

}  // namespace arena
