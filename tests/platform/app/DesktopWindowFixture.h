#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/DesktopApp.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Screen.h"

namespace arena::test {

// The real desktop front end on the offscreen video driver. A test's SetUp adds the systems it
// needs to runtime, then calls OpenWindow(); the test is skipped where no window can open.
// The video driver the run had is put back afterwards.
class DesktopWindowFixture : public ::testing::Test {
protected:
    // Starts opening the window before the test adds its systems (DesktopApp::BeginOpening);
    // OpenWindow with the same settings finishes.
    void BeginWindow(DesktopApp::Settings settings) {
        UseOffscreenDriver();
        settings.onBack = [this] { backPresses++; };
        app = std::make_unique<DesktopApp>(runtime);
        app->BeginOpening(settings);
    }
    void OpenWindow(DesktopApp::Settings settings = {}) {
        if (app == nullptr) {
            UseOffscreenDriver();
            app = std::make_unique<DesktopApp>(runtime);
        }
        settings.onBack = [this] { backPresses++; };
        if (!app->Open(settings)) {
            GTEST_SKIP() << "no window with an OpenGL ES 3.0 context can open here";
        }
    }
    void TearDown() override {
        app.reset();
        if (previousDriver_.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            setenv("SDL_VIDEODRIVER", previousDriver_.c_str(), 1);
        }
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    void UseOffscreenDriver() {
        const char* previous = std::getenv("SDL_VIDEODRIVER");
        previousDriver_ = previous != nullptr ? previous : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    Runtime runtime;
    std::unique_ptr<DesktopApp> app;
    int backPresses = 0;

private:
    std::string previousDriver_;
};

}  // namespace arena::test
