#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/arena/ArenaOptions.h"

namespace arena {

class Bitmap;
class Button;
class OffscreenRenderer;
class RenderSystem;
class Runtime;
class ScriptedTouches;

// `arena --screenshots DIR [--size WxH]`: plays the real game on a fresh
// profile with no display, stops at every screen in a state a player would
// see it in (first launch, menu, carousel, settings, a match in full swing,
// results, popups, the sponsored clip...) and renders one PNG per screen
// into DIR, named after the screen. The player's own profile is never
// touched: Run plays in a temporary data folder. Tests drive the same tour
// and look at the pictures themselves.
class ScreenshotTour {
public:
    // Called at every stop with the picture's name and the id of the screen it shows; the
    // game stands still until it returns (it may render, look around and wait).
    using Stop = std::function<void(const std::string& name, int screen)>;

    // The process is configured already (ArenaLauncher::Configure with the same options); the
    // tour's runtime takes the run's part of them. The screen is width x height.
    ScreenshotTour(const ArenaOptions& options, int width, int height);
    ~ScreenshotTour();
    ScreenshotTour(const ScreenshotTour&) = delete;
    ScreenshotTour& operator=(const ScreenshotTour&) = delete;

    // Makes the GL context and opens the game; false (with a clear message) when it cannot.
    bool Boot();
    // Plays the whole tour, calling stop at each picture; the number of pictures it could not reach.
    int Play(const Stop& stop);
    // Answers the privacy question, starts a match and plays seconds of it with the autopilot
    // steering (benchmarks of a match frame); false when the match did not start.
    bool PlayInto(double seconds);
    // Answers the privacy question and waits on the main menu (benchmarks of the menu frame).
    bool OpenMenu();
    // Why the current frame is not the menu alone (another screen shown, or no menu); empty when
    // it is.
    std::string MenuFrameFault() const;
    // Why the current frame is not a match in full swing (another screen over it, the human out
    // after a fall); empty when it is one.
    std::string MatchFrameFault() const;
    // Plays on until the human has run on the floor for a second; false when that did not happen.
    bool WaitOnTheFloor();

    // --- What a stop may do ---------------------------------------------------------------
    bool Render(int width, int height, Bitmap& out);
    // Runs the game on for seconds of game time at 60 frames a second.
    void Wait(double seconds);
    Runtime& GetRuntime() { return *runtime_; }
    RenderSystem& Renderer() { return *render_; }
    ScriptedTouches& Touches() { return *touches_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The picture names, in the order the tour reaches them.
    static const std::vector<std::string>& PictureNames();
    // The whole command: pictures into options.screenshots; the process exit code.
    static int Run(const ArenaOptions& options);

    // Frames until done holds (true) or limit seconds have passed (false, logged).
    bool WaitUntil(const std::function<bool()>& done, double limit, const char* what);
    // A finger taps the button's centre, as a player would.
    void Tap(Button* button);

private:
    int width_;
    int height_;
    std::unique_ptr<Runtime> runtime_;
    RenderSystem* render_ = nullptr;
    ScriptedTouches* touches_ = nullptr;
    // Made after the runtime and destroyed before it: it detaches GL from the runtime's renderer.
    std::unique_ptr<OffscreenRenderer> offscreen_;
};

}  // namespace arena
