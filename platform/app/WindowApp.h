#pragma once

// The windowed front end of this build: an SDL2 window on the desktop, the
// page's canvas in the browser. Both offer Settings, Open, Run, Renderer and
// Touches, and the game picks whichever this build has through this name.
#if defined(__EMSCRIPTEN__)
#include "platform/app/web/WebApp.h"
namespace arena {
using WindowApp = WebApp;
}
#else
#include "platform/app/DesktopApp.h"
namespace arena {
using WindowApp = DesktopApp;
}
#endif
