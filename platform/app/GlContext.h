#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace arena {

// An SDL window with an OpenGL ES 3.0 context, current on this thread while it
// lives. Either a real window (the desktop game) or a hidden one on the
// offscreen video driver, which needs no display (pictures and tests).
class GlContext {
public:
    struct Options {
        std::string title = "Arena";
        int width = 540;
        int height = 960;
        bool visible = true;     // false: hidden, nothing shown
        bool offscreen = false;  // use the offscreen (EGL) video driver: no display needed
        bool resizable = true;
        bool fullscreen = false;
    };

    // Opens the window and context; null with one log line saying why when that is impossible.
    static std::unique_ptr<GlContext> Create(const Options& options);
    // Create in two halves, for a window that opens on another thread: StartVideo on the thread
    // that will pump the events (false, logged, when there is no video device), then OpenStarted
    // on any thread. The context takes over the driver's start (it stops it when destroyed, or
    // when the open fails); a caller that opens nothing after all calls StopVideo itself.
    static bool StartVideo(bool offscreen);
    static void StopVideo(bool offscreen);
    static std::unique_ptr<GlContext> OpenStarted(const Options& options);
    // The options as the window will open (after StartVideo): a full-screen window takes the
    // desktop's size.
    static Options OnScreen(const Options& options);
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    SDL_Window* Window() const { return window_; }
    // The drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    void SwapBuffers();
    // Hands the context over between threads: Release on the thread that made it, then
    // MakeCurrent on the one that draws (false, logged, when the driver refuses).
    void Release();
    bool MakeCurrent();
    // Sets the swap interval (1: wait for the display, 0: don't); false when the driver refuses.
    bool SetSwapInterval(int interval);
    // The GL procedure lookup of the current context (pass it to RenderSystem::AttachGl).
    static void* ProcAddress(const char* name);

private:
    GlContext() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace arena
