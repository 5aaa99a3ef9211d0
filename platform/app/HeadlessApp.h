#pragma once

#include <functional>

namespace arena {

class Runtime;

// The front end with no window: runs the frame loop at a fixed frame delta,
// as fast as the CPU allows (or paced to real time), until a frame limit, a
// stop condition, a quit request or SIGINT/SIGTERM/SIGHUP; then tells the game that
// the application quits, exactly as a real quit does.
class HeadlessApp {
public:
    struct Settings {
        long frames = -1;                 // stop after this many frames; -1 = no limit
        float frameDelta = 1.0f / 60.0f;  // the delta every frame reports
        bool realTime = false;            // sleep so that frames follow the wall clock
        std::function<bool()> stop;       // checked after every frame; true ends the run
    };

    // Runs the loop on runtime and returns the number of frames run.
    static long Run(Runtime& runtime, const Settings& settings);
};

}  // namespace arena
