#include "platform/app/DesktopApp.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <SDL.h>

#include "platform/app/GlContext.h"
#include "platform/app/QuitSignals.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramClock.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/QualitySettings.h"
#include "platform/input/PointerTouches.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

double Seconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int FingerOf(SDL_FingerID id) { return 1 + static_cast<int>(static_cast<uint64_t>(id) % 64); }

// With no display SDL falls back to its offscreen driver, whose windows nobody sees; that is a
// window only when asked for by name (tests and tools set SDL_VIDEODRIVER=offscreen).
bool OnADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || (asked != nullptr && driver != nullptr && std::strcmp(asked, driver) == 0);
}

// SDL's X11 and Wayland back ends make a window on any thread; Cocoa and Win32 tie a window (and
// its events) to the thread that made it, so there the window opens before the first frame.
#if defined(__APPLE__) || defined(_WIN32)
constexpr bool kWindowMayOpenOffTheMainThread = false;
#else
constexpr bool kWindowMayOpenOffTheMainThread = true;
#endif

}  // namespace

DesktopApp::DesktopApp(Runtime& runtime) : runtime_(runtime) {}

DesktopApp::~DesktopApp() { Close(); }

GlContext::Options DesktopApp::WindowOptions(const Settings& settings) {
    GlContext::Options options;
    options.title = settings.title;
    options.width = settings.width > 0 ? settings.width : 540;
    options.height = settings.height > 0 ? settings.height : 960;
    options.fullscreen = settings.fullscreen;
    return options;
}

void DesktopApp::SetUpVideo() {
    // Touches arrive as touches and the mouse as the mouse; SDL must not copy one into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Set here, on the thread that reads the environment: the window's thread then finds it set
    // and writes nothing (a write while another thread reads the environment is a race).
    setenv("XDG_RUNTIME_DIR", "/tmp", 0);
}

// On the window's thread: the video driver, then the window with its context and the first
// frame's buffers and passes. What the main thread needs before its first frame (whether there
// is a display, and its size) is told through started as soon as the driver is up.
DesktopApp::Opened DesktopApp::OpenOnThread(const GlContext::Options& options, int samples,
                                            std::promise<VideoStart>& started) {
    VideoStart video;
    video.ok = GlContext::StartVideo(false);
    if (video.ok && !OnADisplay()) {
        GlContext::StopVideo(false);  // an invisible window nobody could play in
        video.ok = false;
    }
    if (video.ok) {
        const GlContext::Options shaped = GlContext::OnScreen(options);
        video.width = shaped.width;
        video.height = shaped.height;
    }
    started.set_value(video);
    Opened opened;
    if (!video.ok) {
        return opened;
    }
    opened.context = GlContext::OpenStarted(options);
    if (opened.context != nullptr) {
        // The first frame's buffers and passes are made here too, beside the first scene's
        // build: on a software renderer they cost about as much as the scene.
        int drawableWidth = 0;
        int drawableHeight = 0;
        opened.context->DrawableSize(drawableWidth, drawableHeight);
        opened.renderer =
            RenderSystem::PrepareGl(&GlContext::ProcAddress, drawableWidth, drawableHeight, samples, false);
        opened.context->Release();  // the frames draw on the thread that waits for it
    }
    return opened;
}

// Loading the GL driver and making the window and its context is a good part of the start on a
// software renderer, and starting the video driver (the display's connection) a tenth of it; on
// their own thread they overlap the making of the game's systems and its first frame, which
// builds the game.
void DesktopApp::BeginOpening(const Settings& settings) {
    if (opening_.valid() || !settings.firstFrameWhileOpening || !kWindowMayOpenOffTheMainThread) {
        return;
    }
    settings_ = settings;
    SetUpVideo();
    const GlContext::Options options = WindowOptions(settings);
    const int samples = settings.firstFrameSamples;
    auto started = std::make_shared<std::promise<VideoStart>>();
    videoStart_ = started->get_future();
    opening_ = std::async(std::launch::async,
                          [options, samples, started] { return OpenOnThread(options, samples, *started); });
}

bool DesktopApp::Open(const Settings& settings) {
    BeginOpening(settings);
    settings_ = settings;
    render_ = runtime_.GetSystem<RenderSystem>();
    if (render_ == nullptr) {
        render_ = runtime_.AddSystem(std::make_unique<RenderSystem>());
    }
    lastFrame_ = Seconds();
    nextFrame_ = lastFrame_;
    quit_ = false;
    if (opening_.valid()) {
        return AwaitVideo();
    }
    SetUpVideo();
    if (!GlContext::StartVideo(false)) {
        Log::Line("Desktop: no window can open here (no display and no usable video driver); use --headless");
        return false;
    }
    if (!OnADisplay()) {
        GlContext::StopVideo(false);  // an invisible window nobody could play in
        Log::Line("Desktop: no window can open here (no display and no usable video driver); use --headless");
        return false;
    }
    return Attach(GlContext::OpenStarted(WindowOptions(settings)), nullptr);
}

// The window goes on opening on its thread; until it is made, the screen has the size the
// window asks for (the display's when full).
bool DesktopApp::AwaitVideo() {
    const VideoStart video = videoStart_.get();
    if (!video.ok) {
        opening_.get();  // the thread has ended: it opened nothing
        Log::Line("Desktop: no window can open here (no display and no usable video driver); use --headless");
        return false;
    }
    drawableWidth_ = windowWidth_ = video.width;
    drawableHeight_ = windowHeight_ = video.height;
    render_->SetOutputSize(video.width, video.height);
    Screen::SetSize(video.width, video.height);
    Device::SetGraphicsDeviceType(GraphicsInterface::OpenGLES3);
    AttachTouches();
    render_->SetGlOpening(true);
    return true;
}

bool DesktopApp::FinishOpening() {
    Opened opened = opening_.get();
    render_->SetGlOpening(false);
    return Attach(std::move(opened.context), std::move(opened.renderer));
}

// The window is made; from here on the frames draw into it.
bool DesktopApp::Attach(std::unique_ptr<GlContext> context, std::unique_ptr<GlRenderer> prepared) {
    if (context == nullptr || !context->MakeCurrent()) {
        Log::Line("Desktop: no window can open here (no display and no usable video driver); use --headless");
        return false;
    }
    context_ = std::move(context);
    const bool attached =
        prepared != nullptr ? render_->AttachGl(std::move(prepared)) : render_->AttachGl(&GlContext::ProcAddress);
    if (!attached) {
        Log::Line("Desktop: the window has no usable OpenGL ES 3.0 context; use --headless");
        context_.reset();
        return false;
    }
    Device::SetGraphicsDeviceType(GraphicsInterface::OpenGLES3);
    Device::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    OpenHaptics();
    AttachTouches();
    context_->SetSwapInterval(0);  // we pace frames ourselves, to 60 or 30 whatever the display does
    Resize();
    return true;
}

void DesktopApp::AttachTouches() {
    if (touchesAttached_) {
        return;
    }
    touchesAttached_ = true;
    touches_ = PointerTouches::AttachTo(runtime_);
    if (touches_ == nullptr) {
        Log::Line("Desktop: the touches come from a script; the mouse and keys do not steer");
    }
}

void DesktopApp::OpenHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() <= 0) {
        return;  // most desktops cannot buzz; Device records the request and logs it
    }
    SDL_Haptic* haptic = SDL_HapticOpen(0);
    if (haptic == nullptr || SDL_HapticRumbleInit(haptic) != 0) {
        if (haptic != nullptr) {
            SDL_HapticClose(haptic);
        }
        return;
    }
    haptic_ = haptic;
    Device::SetVibrationBackend([haptic] { return SDL_HapticRumblePlay(haptic, 0.6f, 180) == 0; });
}

void DesktopApp::CloseHaptics() {
    if (haptic_ != nullptr) {
        Device::SetVibrationBackend(nullptr);
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
        haptic_ = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopApp::Resize() {
    SDL_GetWindowSize(context_->Window(), &windowWidth_, &windowHeight_);
    context_->DrawableSize(drawableWidth_, drawableHeight_);
    render_->SetOutputSize(drawableWidth_, drawableHeight_);
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

glm::vec2 DesktopApp::MouseToScreen(int x, int y) const {
    const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy);
}

void DesktopApp::HandleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            runtime_.NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (touches_ != nullptr) {
                touches_->CancelAll();
            }
            runtime_.NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resize();
            break;
        default:
            break;
    }
}

InputField* DesktopApp::Editing() {
    EventSystem* events = EventSystem::Current();
    return events != nullptr ? events->FocusedInputField() : nullptr;
}

// While a text field has the focus the keyboard types into it; the keys that steer and go back
// then edit instead.
bool DesktopApp::HandleEditKey(const SDL_Event& event) {
    InputField* field = Editing();
    if (field == nullptr) {
        return false;
    }
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            field->Backspace();
            break;
        case SDLK_DELETE:
            field->DeleteForward();
            break;
        case SDLK_LEFT:
            field->MoveCaret(-1);
            break;
        case SDLK_RIGHT:
            field->MoveCaret(1);
            break;
        case SDLK_HOME:
            field->SetCaretPosition(0);
            break;
        case SDLK_END:
            field->SetCaretPosition(field->Length());
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            field->Submit();
            break;
        default:
            break;
    }
    return true;
}

// The system's text entry (and on-screen keyboard) is open exactly while a field is edited.
void DesktopApp::FollowTextEntry() {
    const bool wanted = Editing() != nullptr;
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

void DesktopApp::HandleKey(const SDL_Event& event) {
    if (HandleEditKey(event)) {
        return;
    }
    if (event.key.repeat != 0) {
        return;
    }
    const glm::vec2 centre(static_cast<float>(drawableWidth_) * 0.5f, static_cast<float>(drawableHeight_) * 0.5f);
    switch (event.key.keysym.sym) {
        case SDLK_LEFT:
            swipes_.Start(centre, glm::vec2(-1.0f, 0.0f));
            break;
        case SDLK_RIGHT:
            swipes_.Start(centre, glm::vec2(1.0f, 0.0f));
            break;
        case SDLK_UP:
            swipes_.Start(centre, glm::vec2(0.0f, 1.0f));
            break;
        case SDLK_DOWN:
            swipes_.Start(centre, glm::vec2(0.0f, -1.0f));
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (settings_.onBack) {
                settings_.onBack();
            }
            break;
        case SDLK_F12:
            SaveScreenshot();
            break;
        default:
            break;
    }
}

void DesktopApp::Handle(const SDL_Event& event) {
    const bool feed = touches_ != nullptr;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event);
            break;
        case SDL_KEYDOWN:
            HandleKey(event);
            break;
        case SDL_TEXTINPUT:
            if (InputField* field = Editing()) {
                field->InsertText(event.text.text);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (feed && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                touches_->Down(0, MouseToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (feed && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                touches_->Up(0, MouseToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (feed && event.motion.which != SDL_TOUCH_MOUSEID) {
                touches_->Move(0, MouseToScreen(event.motion.x, event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!feed) {
                break;
            }
            const glm::vec2 at(event.tfinger.x * static_cast<float>(drawableWidth_),
                               (1.0f - event.tfinger.y) * static_cast<float>(drawableHeight_));
            const int finger = FingerOf(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                touches_->Down(finger, at);
            } else if (event.type == SDL_FINGERMOTION) {
                touches_->Move(finger, at);
            } else {
                touches_->Up(finger, at);
            }
            break;
        }
        default:
            break;
    }
}

void DesktopApp::SaveScreenshot() {
    if (settings_.screenshotDir.empty()) {
        return;
    }
    Bitmap picture;
    if (!render_->ReadOutput(picture)) {
        return;
    }
    const std::string path = settings_.screenshotDir + "/arena-" + std::to_string(frames_) + ".png";
    if (Screenshot::WritePng(path, picture)) {
        Log::Line("Desktop: screenshot " + path);
    }
}

void DesktopApp::Pace() {
    const double period = 1.0 / static_cast<double>(std::max(QualitySettings::EffectiveFrameRate(), 1));
    const double now = Seconds();
    nextFrame_ += period;
    if (nextFrame_ < now - period) {
        nextFrame_ = now;  // fell behind (a slow frame or a debugger stop): don't rush to catch up
    }
    if (nextFrame_ > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
    }
}

bool DesktopApp::Step() {
    if (context_ == nullptr && !opening_.valid()) {
        return false;
    }
    if (context_ != nullptr) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Handle(event);
        }
    }
    if (touches_ != nullptr) {
        swipes_.Step(*touches_);
    }
    if (context_ != nullptr) {  // while the window opens, its thread alone talks to the display
        FollowTextEntry();
        if (Device::SleepTimeout() < 0) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    const double now = Seconds();
    const double delta = frames_ == 0 ? 1.0 / 60.0 : now - lastFrame_;
    lastFrame_ = now;
    runtime_.Frame(static_cast<float>(delta));
    if (context_ != nullptr) {
        context_->SwapBuffers();
        if (!shownAny_) {
            shownAny_ = true;
            Log::Line("Desktop: first frame shown " + std::to_string(std::lround(ProgramClock::Milliseconds())) +
                      " ms after start (frame " + std::to_string(frames_ + 1) + ")");
        }
    } else if (!FinishOpening()) {
        quit_ = true;  // the window never came: nothing to play in
    }
    frames_++;
    const bool stop = quit_ || QuitSignals::Caught() || runtime_.QuitRequested() ||
                      (settings_.frames >= 0 && frames_ >= settings_.frames) ||
                      (settings_.stop && settings_.stop());
    if (!stop) {
        Pace();
    }
    return !stop;
}

bool DesktopApp::ShowAlert(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

long DesktopApp::Run() {
    // Ours rather than SDL's, so a hang-up quits and saves like Ctrl-C and a shutdown do.
    QuitSignals::Install();
    while (Step()) {
    }
    if (QuitSignals::Caught()) {
        Log::Line("QUIT on signal " + std::to_string(QuitSignals::Last()));
    }
    runtime_.NotifyQuit();
    QuitSignals::Restore();
    Close();
    return frames_;
}

void DesktopApp::Close() {
    if (opening_.valid()) {
        // A window still opening is closed as soon as it is made, its renderer's GL objects
        // with it.
        Opened opened = opening_.get();
        if (opened.renderer != nullptr && opened.context != nullptr && opened.context->MakeCurrent()) {
            opened.renderer->Release();
        }
    }
    if (context_ == nullptr) {
        return;
    }
    render_->DetachGl();
    Device::SetUrlOpener(nullptr);
    CloseHaptics();
    context_.reset();
}

long DesktopApp::Run(Runtime& runtime, const Settings& settings) {
    DesktopApp app(runtime);
    if (!app.Open(settings)) {
        return -1;
    }
    return app.Run();
}

}  // namespace arena
