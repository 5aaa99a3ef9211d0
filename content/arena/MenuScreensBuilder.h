#pragma once

#include <cstddef>

#include "content/arena/ScreenParts.h"

namespace arena {

struct ArenaContext;

// The menu screens' content: the skin carousel (with its row of models in front
// of the camera), settings, credits, privacy and the sponsored clip, on the screen
// objects ScreensBuilder made (index = screen id); and the services' object with
// the advertising and analytics managers. Runs after every other screen is filled,
// so the popups exist before the carousel's creation pass.
class MenuScreensBuilder {
public:
    static void Build(ArenaContext& context, const ScreenParts::Screen* screens, size_t count);
};

}  // namespace arena
