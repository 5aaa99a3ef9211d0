#include "platform/app/GlContext.h"

#include "platform/core/Log.h"

namespace arena {

// The browser has one WebGL2 context, the page's canvas, which WebApp owns; hidden contexts for
// pictures (the screenshot tour, render tests) exist only on the desktop.
std::unique_ptr<GlContext> GlContext::Create(const Options&) {
    Log::Line("GL: no offscreen GL context in the browser build (pictures are a desktop tool)");
    return nullptr;
}

GlContext::~GlContext() {
    context_ = nullptr;  // never made here; the fields belong to the desktop's context
    ownsVideo_ = false;
}

void GlContext::DrawableSize(int& width, int& height) const {
    width = 0;
    height = 0;
}

void GlContext::SwapBuffers() {}

// No context is ever made here, so there is none to hand between threads.
void GlContext::Release() {}

bool GlContext::MakeCurrent() { return false; }

bool GlContext::SetSwapInterval(int) { return false; }

void* GlContext::ProcAddress(const char*) { return nullptr; }

}  // namespace arena
