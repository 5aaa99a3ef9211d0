#include "platform/app/GlContext.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/core/Log.h"

namespace arena {
namespace {

// SDL's offscreen driver is not refcounted like the subsystems, so we count its users.
int gOffscreenUsers = 0;

}  // namespace

bool GlContext::StartVideo(bool offscreen) {
    // Mesa's EGL complains on every start when the runtime directory is unset.
    setenv("XDG_RUNTIME_DIR", "/tmp", 0);
    if (offscreen) {
        if (gOffscreenUsers > 0 || SDL_VideoInit("offscreen") == 0) {
            gOffscreenUsers++;
            return true;
        }
        Log::Line(std::string("GL: the offscreen video driver is not available: ") + SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Line(std::string("GL: no video device (") + SDL_GetError() + "); no window can open");
        return false;
    }
    return true;
}

void GlContext::StopVideo(bool offscreen) {
    if (!offscreen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    if (--gOffscreenUsers == 0) {
        SDL_VideoQuit();
    }
}

std::unique_ptr<GlContext> GlContext::Create(const Options& options) {
    if (!StartVideo(options.offscreen)) {
        return nullptr;
    }
    return OpenStarted(options);
}

GlContext::Options GlContext::OnScreen(const Options& options) {
    Options shaped = options;
    SDL_DisplayMode mode;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        shaped.width = mode.w;
        shaped.height = mode.h;
    }
    return shaped;
}

std::unique_ptr<GlContext> GlContext::OpenStarted(const Options& asked) {
    // A full-screen window opens as large as the screen: the window manager makes it full, and
    // where none runs (a bare X server) nobody would, and the window would stay at the size
    // asked for, in the middle, showing a corner of the picture SDL believes fills the screen.
    const Options options = OnScreen(asked);
    std::unique_ptr<GlContext> gl(new GlContext());
    gl->ownsVideo_ = options.offscreen;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Scenes draw into buffers of the renderer's own, which have their depth; what reaches the
    // window is pictures and the interface, so its own depth buffer would be a frame's worth of
    // memory never used (8 MB at 1080x1920).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    gl->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (gl->window_ == nullptr) {
        Log::Line(std::string("GL: the window could not open: ") + SDL_GetError());
        return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (gl->context_ == nullptr) {
        Log::Line(std::string("GL: no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(gl->window_, static_cast<SDL_GLContext>(gl->context_));
    return gl;
}

GlContext::~GlContext() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    StopVideo(ownsVideo_);
}

void GlContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlContext::Release() { SDL_GL_MakeCurrent(window_, nullptr); }

bool GlContext::MakeCurrent() {
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        Log::Line(std::string("GL: the context cannot be made current: ") + SDL_GetError());
        return false;
    }
    return true;
}

void GlContext::SwapBuffers() { SDL_GL_SwapWindow(window_); }

bool GlContext::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void* GlContext::ProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace arena
