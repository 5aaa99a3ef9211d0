#include "platform/app/web/WebApp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include "platform/app/web/WebGlProcs.h"
#include "platform/app/web/WebStorage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/QualitySettings.h"
#include "platform/input/PointerTouches.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

constexpr const char* kCanvas = "#canvas";
enum Phase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

WebApp* gApp = nullptr;  // the page has one game; its pagehide listener finds it here

// The insets of a notched phone in CSS pixels (top, right, bottom, left), read from a probe the
// page styles with env(safe-area-inset-*); zero where the page has no probe.
EM_JS(void, arena_web_safe_insets, (double* out), {
    var probe = document.getElementById('safe-area-probe');
    var style = probe ? getComputedStyle(probe) : null;
    var sides = ['top', 'right', 'bottom', 'left'];
    for (var i = 0; i < 4; i++) {
        var v = style ? parseFloat(style.getPropertyValue('padding-' + sides[i])) : 0;
        HEAPF64[(out >> 3) + i] = isFinite(v) ? v : 0;
    }
});

// pagehide has no html5.h callback; it is the last moment a closing page is sure to get.
EM_JS(void, arena_web_hook_pagehide, (), {
    addEventListener('pagehide', function() { _arena_web_page_hidden(); });
    addEventListener('pageshow', function(e) { if (e.persisted) _arena_web_page_shown(); });
});

// What the page and its tests read of the frames: the game's own time per frame (ms).
EM_JS(void, arena_web_frame_cost, (double ms), {
    var costs = Module['arenaFrameCosts'] || (Module['arenaFrameCosts'] = []);
    if (costs.length >= 36000) costs.splice(0, 18000);
    costs.push(ms);
    if (Module['arenaFirstFrame'] === undefined) {
        Module['arenaFirstFrame'] = performance.now();
        if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
});

// Pictures painted on first use (the rank medals: a bot's label may show any of them) are painted
// ahead in the page's idle time, between frames and never inside one: the browser says how long
// it can spare before the next frame is due. A browser without idle callbacks gets short slices
// between frames instead.
EM_JS(void, arena_web_paint_when_idle, (), {
    if (Module['arenaPaintPending']) return;
    Module['arenaPaintPending'] = true;
    var next = function() {
        if (typeof requestIdleCallback === 'function') {
            // A page never idle (a slow phone) still gets a short slice every fifth of a second.
            requestIdleCallback(function(deadline) {
                slice(deadline.didTimeout ? 2 : Math.min(deadline.timeRemaining() - 1, 8));
            }, {timeout: 200});
        } else {
            setTimeout(function() { slice(3); }, 0);
        }
    };
    var slice = function(ms) {
        if (_arena_web_paint_idle(ms)) next();
        else Module['arenaPaintPending'] = false;
    };
    next();
});

// The phone's own keyboard comes up only for a focused text box of the page, and only when it
// is focused while the browser still handles the finger's touch: the game's name field is a
// picture on the canvas, so a hidden box takes the typing and hands its text to the field.
EM_JS(void, arena_web_text_box_open, (const char* text, int limit), {
    var box = document.getElementById('text-entry');
    if (!box) {
        box = document.createElement('input');
        box.id = 'text-entry';
        box.type = 'text';
        box.autocomplete = 'off';
        box.spellcheck = false;
        box.setAttribute('autocorrect', 'off');
        box.setAttribute('autocapitalize', 'off');
        box.setAttribute('enterkeyhint', 'done');
        // 16px keeps a phone from zooming in on focus; transparent, it never shows.
        box.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                            'font-size:16px;pointer-events:none;';
        var send = function() {
            var before = Array.from(box.value.slice(0, box.selectionStart || 0)).length;
            var size = lengthBytesUTF8(box.value) + 1;
            var at = _malloc(size);
            stringToUTF8(box.value, at, size);
            _arena_web_text_typed(at, before);
            _free(at);
        };
        box.addEventListener('input', send);
        box.addEventListener('keyup', send);
        box.addEventListener('blur', function() { if (!box.closing) _arena_web_text_closed(); });
        document.body.appendChild(box);
    }
    box.value = UTF8ToString(text);
    if (limit > 0) box.maxLength = limit; else box.removeAttribute('maxlength');
    box.closing = false;
    box.focus({preventScroll: true});
    box.setSelectionRange(box.value.length, box.value.length);
});

EM_JS(int, arena_web_text_box_active, (), {
    var box = document.getElementById('text-entry');
    return box && document.activeElement === box ? 1 : 0;
});

// What the field kept of the typing (limits, dropped characters) goes back into the box.
EM_JS(void, arena_web_text_box_set, (const char* text), {
    var box = document.getElementById('text-entry');
    if (box) box.value = UTF8ToString(text);
});

EM_JS(void, arena_web_text_box_close, (), {
    var box = document.getElementById('text-entry');
    if (box && document.activeElement === box) {
        box.closing = true;
        box.blur();
    }
});

// What the page and its benchmark read of the picture's quality step (AdaptiveQuality).
EM_JS(void, arena_web_quality_step, (int step, int width, int height), {
    Module['arenaQuality'] = {step: step, width: width, height: height};
});

// A benchmark that measures the full picture holds the quality step at the top (set by the
// page's opener before the game starts); players never set it.
EM_JS(int, arena_web_quality_held, (), {
    return typeof window !== 'undefined' && window['arenaHoldQuality'] ? 1 : 0;
});

// The page's context names its renderer only through the debug extension; a software one
// (SwiftShader, llvmpipe) says so there.
EM_JS(int, arena_web_software_renderer, (), {
    var canvas = document.getElementById('canvas');
    var gl = canvas ? canvas.getContext('webgl2') : null;
    var info = gl ? gl.getExtension('WEBGL_debug_renderer_info') : null;
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});

EM_JS(int, arena_web_has_canvas, (), {
    return typeof document !== 'undefined' && document.getElementById('canvas') ? 1 : 0;
});

// 0 where there is no one to tell (under node).
EM_JS(int, arena_web_alert, (const char* text), {
    if (typeof alert !== 'function') { return 0; }
    alert(UTF8ToString(text));
    return 1;
});
EM_JS(void, arena_web_open_url, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

int FingerOf(long identifier) { return 1 + static_cast<int>(static_cast<unsigned long>(identifier) % 64); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* app = static_cast<WebApp*>(user);
    const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? kBegan
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMoved
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kEnded
                                                           : kCancelled;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (t.isChanged) {
            app->Finger(phase, FingerOf(t.identifier), static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            if (phase == kEnded) {
                app->OfferKeyboard(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            }
        }
    }
    return EM_TRUE;  // handled: no emulated mouse, no scrolling, no zoom
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    if (event->button != 0) {
        return EM_FALSE;
    }
    auto* app = static_cast<WebApp*>(user);
    const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kBegan : type == EMSCRIPTEN_EVENT_MOUSEUP ? kEnded : kMoved;
    app->Finger(phase, 0, static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    if (phase == kEnded) {
        app->OfferKeyboard(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
    static_cast<WebApp*>(user)->Key(event->key, event->code);
    // Keys the game uses would otherwise scroll the page or go back in history.
    return std::strncmp(event->key, "Arrow", 5) == 0 || std::strcmp(event->key, "Backspace") == 0 ||
           std::strcmp(event->key, "Escape") == 0;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebApp*>(user)->Resize();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    auto* app = static_cast<WebApp*>(user);
    if (event->hidden) {
        app->PageHidden();
    } else {
        app->PageShown();
    }
    return EM_FALSE;
}

InputField* Editing() {
    EventSystem* events = EventSystem::Current();
    return events != nullptr ? events->FocusedInputField() : nullptr;
}

InputField* FieldAt(glm::vec2 screen) {
    EventSystem* events = EventSystem::Current();
    Graphic* top = events != nullptr ? events->RaycastTop(screen) : nullptr;
    InputField* field = top != nullptr ? top->Owner()->GetComponentInParent<InputField>() : nullptr;
    return field != nullptr && field->IsInteractable() && field->IsActiveAndEnabled() ? field : nullptr;
}

// A phone keyboard types whatever it likes; the field takes printable text only.
std::string Printable(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += *c;
        }
    }
    return out;
}

}  // namespace

WebApp::WebApp(Runtime& runtime) : runtime_(runtime) {}

WebApp::~WebApp() { Close(); }

bool WebApp::Open(const Settings& settings) {
    settings_ = settings;
    if (arena_web_has_canvas() == 0) {
        Log::Line("Web: no page with a canvas here (under node); use --headless");
        return false;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;  // the renderer resolves its own multisampled target
    attributes.depth = EM_FALSE;      // the scene has its own depth; the page's picture is flat
    attributes.stencil = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        Log::Line("Web: this browser gives no WebGL2 context");
        return false;
    }
    context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    render_ = runtime_.GetSystem<RenderSystem>();
    if (render_ == nullptr) {
        render_ = runtime_.AddSystem(std::make_unique<RenderSystem>());
    }
    if (!render_->AttachGl(&WebGlProcs::Lookup)) {
        Log::Line("Web: the WebGL2 context lacks what the renderer needs");
        Close();
        return false;
    }
    Device::SetGraphicsDeviceType(GraphicsInterface::OpenGLES3);
    Device::SetUrlOpener([](const std::string& url) {
        arena_web_open_url(url.c_str());
        return true;
    });
    touches_ = PointerTouches::AttachTo(runtime_);
    gApp = this;
    WebStorage::Start();
    HookEvents();
    // A browser without a usable GPU draws in software, where multisampling costs more than the
    // rest of the scene (at 540x960, 4 samples took SwiftShader about twice the CPU of none).
    if (arena_web_software_renderer() != 0) {
        quality_.StartAt(1);
        render_->SetMsaaLimit(quality_.Current().msaaLimit);
        Log::Line("Web: the browser draws in software; the picture is drawn without multisampling");
    }
    Resize();
    qualityHeld_ = arena_web_quality_held() != 0;
    arena_web_quality_step(quality_.Step(), width_, height_);
    return true;
}

void WebApp::HookEvents() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    arena_web_hook_pagehide();
}

void WebApp::UnhookEvents() {
    emscripten_html5_remove_all_event_listeners();
}

glm::vec2 WebApp::ToScreen(double cssX, double cssY) const {
    const double sx = cssWidth_ > 0.0 ? static_cast<double>(width_) / cssWidth_ : 1.0;
    const double sy = cssHeight_ > 0.0 ? static_cast<double>(height_) / cssHeight_ : 1.0;
    return glm::vec2(static_cast<float>(cssX * sx), static_cast<float>(static_cast<double>(height_) - cssY * sy));
}

void WebApp::Finger(int phase, int id, double cssX, double cssY) {
    if (touches_ == nullptr) {
        return;
    }
    const glm::vec2 at = ToScreen(cssX, cssY);
    switch (phase) {
        case kBegan:
            touches_->Down(id, at);
            break;
        case kMoved:
            touches_->Move(id, at);
            break;
        case kEnded:
            touches_->Up(id, at);
            break;
        default:
            touches_->Cancel(id);
            break;
    }
}

void WebApp::OfferKeyboard(double cssX, double cssY) {
    if (InputField* field = FieldAt(ToScreen(cssX, cssY))) {
        arena_web_text_box_open(field->GetText().c_str(), field->characterLimit);
        textBox_ = true;
        textBoxOpened_ = frames_;
        editedLastFrame_ = false;
    }
}

void WebApp::TextTyped(const char* text, int caret) {
    InputField* field = Editing();
    if (field == nullptr) {
        return;  // the field takes its focus in the frame after the touch
    }
    const std::string typed = Printable(text);
    field->SetText(typed);
    field->SetCaretPosition(caret);
    if (field->GetText() != text) {
        arena_web_text_box_set(field->GetText().c_str());
    }
}

void WebApp::TextBoxClosed() {
    textBox_ = false;
    if (InputField* field = Editing()) {
        field->Submit();  // the phone's keyboard was put away
    }
}

void WebApp::FollowTextFocus() {
    if (!textBox_) {
        return;
    }
    if (arena_web_text_box_active() == 0) {
        textBox_ = false;
        return;
    }
    // The edit ended in the game (Enter, a touch elsewhere, the screen went): the keyboard goes too.
    InputField* field = Editing();
    constexpr long kFramesToFocus = 30;  // a field the touch did not focus never will
    if (field == nullptr && (editedLastFrame_ || frames_ - textBoxOpened_ > kFramesToFocus)) {
        arena_web_text_box_close();
        textBox_ = false;
    }
    editedLastFrame_ = field != nullptr;
}

void WebApp::Key(const char* key, const char*) {
    const std::string name = key;
    if (textBox_ && arena_web_text_box_active() != 0) {
        // The page's text box types and edits; only the end of the edit is the game's.
        if (InputField* field = Editing(); field != nullptr && (name == "Enter" || name == "Escape")) {
            field->Submit();
        }
        return;
    }
    if (InputField* field = Editing()) {
        if (name == "Backspace") {
            field->Backspace();
        } else if (name == "Delete") {
            field->DeleteForward();
        } else if (name == "ArrowLeft") {
            field->MoveCaret(-1);
        } else if (name == "ArrowRight") {
            field->MoveCaret(1);
        } else if (name == "Enter" || name == "Escape") {
            field->Submit();
        } else if (name.size() <= 4 && !name.empty() && static_cast<unsigned char>(name[0]) >= 0x20) {
            field->InsertText(name);  // one character (a UTF-8 sequence is at most 4 bytes)
        }
        return;
    }
    if (touches_ == nullptr) {
        return;
    }
    const glm::vec2 centre(static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f);
    if (name == "ArrowLeft") {
        swipes_.Start(centre, glm::vec2(-1.0f, 0.0f));
    } else if (name == "ArrowRight") {
        swipes_.Start(centre, glm::vec2(1.0f, 0.0f));
    } else if (name == "ArrowUp") {
        swipes_.Start(centre, glm::vec2(0.0f, 1.0f));
    } else if (name == "ArrowDown") {
        swipes_.Start(centre, glm::vec2(0.0f, -1.0f));
    } else if (name == "Escape" && settings_.onBack) {
        settings_.onBack();
    }
}

void WebApp::Resize() {
    if (context_ == 0) {
        return;
    }
    // A finger's positions must stay in one scale from its press to its lift: a swipe whose press
    // was read at one size and its travel at another turns the wrong way. The picture changes size
    // (a quality step, a rotated phone) once every finger is up.
    if (touches_ != nullptr && touches_->AnyDown()) {
        resizeOwed_ = true;
        return;
    }
    resizeOwed_ = false;
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio) *
                         quality_.Current().pixelScale;
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    double insets[4] = {0.0, 0.0, 0.0, 0.0};  // top, right, bottom, left
    arena_web_safe_insets(insets);
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        emscripten_set_canvas_element_size(kCanvas, width, height);
        render_->SetOutputSize(width, height);
        arena_web_quality_step(quality_.Step(), width_, height_);
    }
    Screen::SetSize(width, height);
    const auto px = [ratio](double css) { return static_cast<float>(css * ratio); };
    Screen::SetSafeArea(Rect{px(insets[3]), px(insets[2]), static_cast<float>(width) - px(insets[1] + insets[3]),
                             static_cast<float>(height) - px(insets[0] + insets[2])});
}

void WebApp::PageHidden() {
    if (hidden_) {
        return;
    }
    hidden_ = true;
    if (touches_ != nullptr) {
        touches_->CancelAll();
    }
    // A phone's browser may end a hidden page without another word: this is the game's quit.
    runtime_.NotifyFocus(false);
    runtime_.NotifyQuit();
    WebStorage::Keep();
}

void WebApp::PageShown() {
    if (!hidden_) {
        return;
    }
    hidden_ = false;
    quality_.Restart();  // the intervals across the hidden time say nothing
    runtime_.NotifyFocus(true);
}

bool WebApp::Step() {
    if (context_ == 0) {
        return false;
    }
    if (frames_ % 30 == 0 || resizeOwed_) {
        Resize();  // some browsers change the viewport (toolbars, insets) without a resize event
    }
    swipes_.Step(*touches_);
    FollowTextFocus();
    const double now = emscripten_get_now();
    const double delta = frames_ == 0 ? 1000.0 / 60.0 : now - lastFrame_;
    lastFrame_ = now;
    FollowPace(delta);
    runtime_.Frame(static_cast<float>(delta / 1000.0));
    lastCost_ = emscripten_get_now() - now;
    if (paintedVersion_ != SpriteLibrary::Version()) {
        arena_web_paint_when_idle();
    }
    arena_web_frame_cost(lastCost_);
    frames_++;
    return !(runtime_.QuitRequested() || (settings_.frames >= 0 && frames_ >= settings_.frames) ||
             (settings_.stop && settings_.stop()));
}

bool WebApp::PaintWhileIdle(double budgetMs) {
    if (!SpriteLibrary::PaintAheadFor(budgetMs)) {
        paintedVersion_ = SpriteLibrary::Version();
        return false;
    }
    return true;
}

void WebApp::FollowPace(double intervalMs) {
    // Only frames whose own work was short say anything about the picture: a frame late because
    // the game was busy (loading a screen) gets nothing from a cheaper picture.
    const double target = 1000.0 / std::max(1, QualitySettings::EffectiveFrameRate());
    if (hidden_ || qualityHeld_ || frames_ == 0 || lastCost_ > 0.5 * target || !quality_.Observe(intervalMs, target)) {
        return;
    }
    const AdaptiveQuality::Level level = quality_.Current();
    render_->SetMsaaLimit(level.msaaLimit);
    Resize();
    quality_.Restart();
    const std::string size = std::to_string(width_) + "x" + std::to_string(height_);
    Log::Line("Web: frames come late for the display (over " + std::to_string(std::lround(target)) +
              " ms); the picture is now drawn " + (level.msaaLimit == 1 ? "without multisampling at " : "at ") +
              (resizeOwed_ ? "a new size once the fingers are up (now " + size + ")" : size));
    arena_web_quality_step(quality_.Step(), width_, height_);
}

void WebApp::Frame(void* user) {
    auto* app = static_cast<WebApp*>(user);
    if (!app->Step()) {
        emscripten_cancel_main_loop();
        app->running_ = false;
        app->runtime_.NotifyQuit();
        WebStorage::Sync();
        return;
    }
    // The browser gives every display frame; a game asking for 30 takes every second one.
    const int wanted = QualitySettings::EffectiveFrameRate() <= 30 ? 2 : 1;
    int mode = 0;
    int value = 0;
    emscripten_get_main_loop_timing(&mode, &value);
    if (mode != EM_TIMING_RAF || value != wanted) {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, wanted);
    }
}

bool WebApp::ShowAlert(const std::string& title, const std::string& text) {
    return arena_web_alert((title + "\n\n" + text).c_str()) != 0;
}

long WebApp::Run() {
    running_ = true;
    emscripten_set_main_loop_arg(&WebApp::Frame, this, 0, EM_FALSE);
    return 0;
}

void WebApp::Close() {
    if (context_ == 0) {
        return;
    }
    if (running_) {
        emscripten_cancel_main_loop();
        running_ = false;
    }
    UnhookEvents();
    if (render_ != nullptr) {
        render_->DetachGl();
    }
    Device::SetUrlOpener(nullptr);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    context_ = 0;
    if (gApp == this) {
        gApp = nullptr;
    }
}

}  // namespace arena

extern "C" {

EMSCRIPTEN_KEEPALIVE void arena_web_page_hidden() {
    if (arena::gApp != nullptr) {
        arena::gApp->PageHidden();
    }
}

EMSCRIPTEN_KEEPALIVE void arena_web_text_typed(const char* text, int caret) {
    if (arena::gApp != nullptr) {
        arena::gApp->TextTyped(text, caret);
    }
}

EMSCRIPTEN_KEEPALIVE void arena_web_text_closed() {
    if (arena::gApp != nullptr) {
        arena::gApp->TextBoxClosed();
    }
}

// What is left to paint, in a slice of budgetMs (none when the idle time is used up).
EMSCRIPTEN_KEEPALIVE int arena_web_paint_idle(double budgetMs) {
    if (arena::gApp == nullptr) {
        return 0;
    }
    return budgetMs <= 0.0 || arena::gApp->PaintWhileIdle(budgetMs) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void arena_web_page_shown() {
    if (arena::gApp != nullptr) {
        arena::gApp->PageShown();
    }
}

}  // extern "C"
