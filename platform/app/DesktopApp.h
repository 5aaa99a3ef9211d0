#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/app/GlContext.h"
#include "platform/app/KeySwipes.h"

union SDL_Event;

namespace arena {

class GlRenderer;
class InputField;
class PointerTouches;
class RenderSystem;
class Runtime;

// The desktop front end: an SDL window "Arena" (portrait 9:16, resizable,
// optionally full screen) with an OpenGL ES 3.0 context, driving the runtime
// at the target frame rate. The left mouse button is one finger, touch-screen
// fingers are fingers, arrow keys are swipes, Escape is the back button.
// Focus changes and quitting reach the game as they would on a phone. While a
// text field is being edited the keyboard types into it (Enter or Escape ends).
class DesktopApp {
public:
    struct Settings {
        std::string title = "Arena";
        int width = 540;             // window size in screen units; 9:16 by default
        int height = 960;
        bool fullscreen = false;
        long frames = -1;            // stop after this many frames; -1 = until closed
        std::function<void()> onBack;  // Escape (the phone's back button); nothing by default
        std::function<bool()> stop;    // checked after every frame; true ends the run
        std::string screenshotDir;   // where F12 saves pictures; empty: F12 does nothing
        // The window opens on a thread of its own while the first frame runs, whose picture is
        // then not shown (for a first scene with nothing to draw yet: the game's start-up).
        bool firstFrameWhileOpening = false;
        // Samples per pixel the first drawn frame is expected to ask for: with
        // firstFrameWhileOpening its buffers are made on the window's thread too.
        int firstFrameSamples = 1;
    };

    // The runtime must outlive the app. It gets a RenderSystem and an InputSystem if it has none.
    explicit DesktopApp(Runtime& runtime);
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;
    ~DesktopApp();

    // With firstFrameWhileOpening, where a window may open off the main thread: starts opening
    // the window on a thread of its own (the video driver first), so the game's systems can be
    // made meanwhile. Open then takes the same settings. Otherwise nothing.
    void BeginOpening(const Settings& settings);
    // Opens the window and the GL context (with firstFrameWhileOpening: starts opening them, and
    // the first Step finishes); false with a clear log line when there is no display for it.
    bool Open(const Settings& settings);
    // One frame: events, the runtime's frame (which draws), the swap, pacing. False once the app should stop.
    bool Step();
    // Steps until the window closes, the game quits, a frame limit or the stop test; then tells the
    // game that the application quits. Returns the frames run.
    long Run();
    // Closes the window (Run does this itself).
    void Close();

    // False: Run returns only when the game has ended (the browser's front end returns at once).
    static constexpr bool kRunReturnsAtOnce = false;
    // Tells the player something that stops the game before any window opens, in a message box
    // of the desktop's own. Blocks until dismissed; false where none can show (no display).
    static bool ShowAlert(const std::string& title, const std::string& text);

    // Opens, runs and closes in one call; -1 when no window could open.
    static long Run(Runtime& runtime, const Settings& settings);

    // The touch source the window feeds (owned by the runtime's InputSystem).
    PointerTouches* Touches() const { return touches_; }
    RenderSystem* Renderer() const { return render_; }
    long Frames() const { return frames_; }

private:
    void Handle(const SDL_Event& event);
    void HandleWindow(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    bool HandleEditKey(const SDL_Event& event);
    void FollowTextEntry();
    static InputField* Editing();
    // What the window's thread tells as soon as the video driver is up.
    struct VideoStart {
        bool ok = false;  // a display to open a window on
        int width = 0;    // the size the window will have
        int height = 0;
    };
    // What the window's thread makes: the window with its context, and the renderer on it.
    struct Opened {
        std::unique_ptr<GlContext> context;
        std::unique_ptr<GlRenderer> renderer;
    };
    static GlContext::Options WindowOptions(const Settings& settings);
    static void SetUpVideo();
    static Opened OpenOnThread(const GlContext::Options& options, int samples, std::promise<VideoStart>& started);
    bool AwaitVideo();
    bool FinishOpening();
    bool Attach(std::unique_ptr<GlContext> context, std::unique_ptr<GlRenderer> prepared);
    void AttachTouches();
    void Resize();
    void Pace();
    glm::vec2 MouseToScreen(int x, int y) const;
    void SaveScreenshot();
    void OpenHaptics();
    void CloseHaptics();

    Runtime& runtime_;
    Settings settings_;
    std::unique_ptr<GlContext> context_;
    std::future<VideoStart> videoStart_;
    std::future<Opened> opening_;  // the window still opening on its thread
    RenderSystem* render_ = nullptr;
    PointerTouches* touches_ = nullptr;
    KeySwipes swipes_;
    void* haptic_ = nullptr;  // SDL_Haptic of the first rumble device, if any
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    long frames_ = 0;
    bool quit_ = false;
    bool touchesAttached_ = false;
    bool shownAny_ = false;
    double lastFrame_ = 0.0;
    double nextFrame_ = 0.0;
};

}  // namespace arena
