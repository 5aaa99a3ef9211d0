#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/AdaptiveQuality.h"
#include "platform/app/KeySwipes.h"

namespace arena {

class PointerTouches;
class RenderSystem;
class Runtime;

// The browser front end: the page's canvas "#canvas" with a WebGL2 context,
// driven by the browser's animation frames. Touch-screen fingers are fingers
// (with their own ids; a touchcancel cancels), the left mouse button is one
// finger on desktop browsers, arrow keys are swipes and Escape is the back
// button. The canvas follows the page's size at the device pixel ratio (capped
// so a phone's fill rate keeps up, and lowered step by step, multisampling
// first, while frames keep missing the display's pace), and the page's
// safe-area insets become the screen's safe area. When the page is hidden or
// closed the game hears that it loses focus and quits, so it saves, and the
// data folder goes to IndexedDB.
class WebApp {
public:
    struct Settings {
        std::string title = "Arena";
        int width = 540;  // unused: the page decides the size
        int height = 960;
        bool fullscreen = false;
        long frames = -1;              // stop after this many frames; -1 = while the page lives
        std::function<void()> onBack;  // Escape
        std::function<bool()> stop;    // checked after every frame; true ends the run
        std::string screenshotDir;     // unused in the browser
        bool firstFrameWhileOpening = false;  // unused: the page's context is made at once
        int firstFrameSamples = 1;            // unused: the first frame makes its own buffers
    };

    // Highest canvas pixels per CSS pixel: beyond it a phone's GPU spends its time on fill.
    static constexpr double kMaxPixelRatio = 2.0;

    // The runtime must outlive the app (in the browser both live as long as the page).
    explicit WebApp(Runtime& runtime);
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;
    ~WebApp();

    // Nothing to start early: the page's context is made at once, in Open.
    void BeginOpening(const Settings&) {}
    // Creates the WebGL2 context on the canvas and hooks the page's events; false with a log
    // line when there is no canvas or no WebGL2 (under node, or an old browser).
    bool Open(const Settings& settings);
    // One frame: the runtime's frame (which draws); false once the app should stop.
    bool Step();
    // Hands the frames to the browser and returns at once: the page keeps running the game
    // after main has returned, so the runtime and this app must stay alive. Returns 0.
    long Run();
    // Unhooks the events and drops the context.
    void Close();
    // True: Run returns while the game goes on (the caller keeps everything alive).
    static constexpr bool kRunReturnsAtOnce = true;
    // Tells the player something that stops the game, in the page's alert; false under node.
    static bool ShowAlert(const std::string& title, const std::string& text);

    PointerTouches* Touches() const { return touches_; }
    RenderSystem* Renderer() const { return render_; }
    long Frames() const { return frames_; }

    // The page is being hidden or closed: the game saves and the data folder is copied out.
    void PageHidden();
    void PageShown();
    // The page's size, pixel ratio or safe-area insets changed.
    void Resize();
    // Touch, mouse and key events from the page (positions in CSS pixels from the top-left).
    void Finger(int phase, int id, double cssX, double cssY);
    void Key(const char* key, const char* code);
    // A finger or the mouse was lifted here: over a name field, the phone's keyboard comes up.
    void OfferKeyboard(double cssX, double cssY);
    // The page's text box for the keyboard changed (its whole text, the caret in characters) or lost its focus.
    void TextTyped(const char* text, int caret);
    void TextBoxClosed();
    // Paints pictures ahead (the rank medals) for up to budgetMs of the page's idle time; false
    // when nothing is left to paint.
    bool PaintWhileIdle(double budgetMs);

private:
    static void Frame(void* app);
    glm::vec2 ToScreen(double cssX, double cssY) const;
    void HookEvents();
    void FollowTextFocus();
    void FollowPace(double intervalMs);
    void UnhookEvents();

    Runtime& runtime_;
    Settings settings_;
    RenderSystem* render_ = nullptr;
    PointerTouches* touches_ = nullptr;
    KeySwipes swipes_;
    AdaptiveQuality quality_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int width_ = 0;    // canvas pixels
    int height_ = 0;
    double cssWidth_ = 0.0;
    double cssHeight_ = 0.0;
    long frames_ = 0;
    double lastFrame_ = 0.0;
    double lastCost_ = 0.0;  // the game's own work in the last frame (ms)
    bool hidden_ = false;
    uint32_t paintedVersion_ = 0;  // the sprites' version once nothing was left to paint ahead
    bool qualityHeld_ = false;  // a benchmark keeps the full picture
    bool resizeOwed_ = false;  // a size change waits for every finger to be up
    bool textBox_ = false;  // the page's text box has the keyboard
    bool editedLastFrame_ = false;
    long textBoxOpened_ = 0;  // the frame it opened
    bool running_ = false;
};

}  // namespace arena
