#pragma once

#include "platform/ui/Rect.h"

namespace arena {

// The size of the display in pixels and its safe area (the part free of
// cut-outs and rounded corners). The front end sets them; tests set them too.
// Until set in a runtime: 1080 x 1920 with the whole screen safe.
class Screen {
public:
    static int Width();
    static int Height();
    // The safe area in pixels, origin bottom-left.
    static Rect SafeArea();
    // Sets the size; the safe area becomes the whole screen.
    static void SetSize(int width, int height);
    // Sets the safe area (clipped to the screen).
    static void SetSafeArea(const Rect& area);
};

}  // namespace arena
