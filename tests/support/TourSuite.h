#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "apps/arena/ArenaLauncher.h"
#include "apps/arena/ScreenshotTour.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/SettingsStore.h"
#include "support/DataFolderScope.h"
#include "support/TempDir.h"
#include "support/TourOptions.h"

namespace arena::test {

// A suite that boots the real game once in a screenshot tour and looks at what its walk found:
// the tour options (a fresh profile, seed 7, English), medium quality (no bloom) and no
// multisampling, which keeps full-size pictures cheap on a software renderer. Every test of the
// suite is skipped where no GL context can be made. Findings is what the walk records.
template <class Findings>
class TourSuite : public ::testing::Test {
public:
    static Findings& Found() { return *found_; }

protected:
    // Call from the suite's SetUpTestSuite: walk(tour, findings) runs once the game has booted.
    template <class Walk>
    static void PlayTour(int width, int height, Walk walk) {
        found_ = std::make_unique<Findings>();
        TempDir data;
        // The launcher chooses the tour's data folder; the scope gives the choice back with it.
        const DataFolderScope folder(data.Path());
        const ArenaOptions options = TourOptions(data.Path());
        ArenaLauncher::Configure(options);
        {
            ScreenshotTour tour(options, width, height);
            SettingsStore::SetInt("quality", 1);
            available_ = tour.Boot();
            if (available_) {
                Camera::Main()->SetAllowMSAA(false);
                walk(tour, *found_);
            }
        }
        Log::SetFile("");
        DataFolderLock::Release();  // its folder goes with the tour
    }
    static void TearDownTestSuite() { found_.reset(); }
    void SetUp() override {
        if (!available_) {
            GTEST_SKIP() << "no OpenGL ES 3.0 context can be created here (offscreen video driver missing)";
        }
    }

private:
    static inline std::unique_ptr<Findings> found_;
    static inline bool available_ = false;
};

}  // namespace arena::test
