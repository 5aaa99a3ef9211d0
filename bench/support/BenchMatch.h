#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "apps/arena/ArenaLauncher.h"
#include "apps/arena/ScreenshotTour.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"
#include "tests/support/TourOptions.h"

namespace arena::bench {

// The real game, offscreen at a phone's size, configured in a scratch folder
// and played seconds into a match with seed 7 (a negative time: left on the
// menu with the privacy question answered).
struct BenchMatch {
    BenchMatch(int width, int height, double seconds = 25.0) {
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
            setenv("XDG_RUNTIME_DIR", "/tmp", 0);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const ArenaOptions options = test::TourOptions(folder.Path());
        ArenaLauncher::Configure(options);
        Log::SetQuiet(true);
        tour = std::make_unique<ScreenshotTour>(options, width, height);
        ready = tour->Boot() && (seconds < 0.0 ? tour->OpenMenu() : tour->PlayInto(seconds));
    }
    BenchMatch(const BenchMatch&) = delete;
    BenchMatch& operator=(const BenchMatch&) = delete;

    test::TempDir folder;  // the run's own data folder, removed at the end
    std::unique_ptr<ScreenshotTour> tour;
    bool ready = false;
};

}  // namespace arena::bench
