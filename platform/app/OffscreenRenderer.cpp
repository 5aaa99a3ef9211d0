/*
 * Gives a RenderSystem a hidden GL context so that it can draw into bitmaps with no display. The
 * constructor either attaches the context at once or opens it on a background thread. In the
 * second case the result stays in a future until Wait, which Capture calls first, makes the
 * context current on the calling thread and attaches it. The outcome is kept in available_.
 */
#include "platform/app/OffscreenRenderer.h"

#include "platform/app/GlContext.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"

namespace arena {

OffscreenRenderer::OffscreenRenderer(RenderSystem& system, Opening opening)
    : OffscreenRenderer(system, opening, FirstPicture{}) {}

OffscreenRenderer::OffscreenRenderer(RenderSystem& system, Opening opening, FirstPicture first) : system_(system) {
    GlContext::Options options;
    options.title = "Arena (offscreen)";
    options.width = 16;
    options.height = 16;
    options.visible = false;
    options.offscreen = true;
    options.resizable = false;
    // Without threads (the browser build) an opening in the background would never run.
    if (opening == Opening::Now || !Threads::kAvailable) {
        Attach(Opened{GlContext::Create(options), nullptr});
        return;
    }
    system_.SetGlOpening(true);
    // The options are captured by value, since the constructor's locals may be gone while the
    // thread still runs.
    opening_ = std::async(std::launch::async, [options, first] {
        Opened opened;
        opened.context = GlContext::Create(options);
        if (opened.context != nullptr) {
            // Without a positive size the renderer stays null, and Attach passes the GL lookup
            // instead.
            if (first.width > 0 && first.height > 0) {
                opened.renderer = RenderSystem::PrepareGl(&GlContext::ProcAddress, first.width, first.height,
                                                          first.samples, true);
            }
            opened.context->Release();  // for the thread that waits for it
        }
        return opened;
    });
}

bool OffscreenRenderer::Wait() {
    if (opening_.valid()) {
        // Taking the result empties the future, so later calls skip this block and return the
        // stored outcome.
        Opened opened = opening_.get();
        system_.SetGlOpening(false);
        if (opened.context != nullptr && !opened.context->MakeCurrent()) {
            // The renderer goes before the context it was made on.
            opened.renderer.reset();
            opened.context.reset();
        }
        Attach(std::move(opened));
    }
    return available_;
}

void OffscreenRenderer::Attach(Opened opened) {
    context_ = std::move(opened.context);
    if (context_ == nullptr) {
        Log::Line("Offscreen rendering is not available here; pictures cannot be taken");
        return;
    }
    available_ = opened.renderer != nullptr ? system_.AttachGl(std::move(opened.renderer))
                                            : system_.AttachGl(&GlContext::ProcAddress);
    if (!available_) {
        context_.reset();
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    if (opening_.valid()) {
        // Never waited for: its renderer's GL objects go with the context.
        Opened opened = opening_.get();
        if (opened.renderer != nullptr && opened.context != nullptr && opened.context->MakeCurrent()) {
            opened.renderer->Release();
        }
    }
    // Detaching comes before context_ is destroyed, which happens only after this body ends.
    if (available_) {
        system_.DetachGl();
    }
}

bool OffscreenRenderer::Capture(int width, int height, Bitmap& out) {
    // Waiting comes first, so a capture may block until the opening ends; when nothing could be
    // attached, RenderToImage is not called.
    return Wait() && system_.RenderToImage(width, height, out);
}

bool OffscreenRenderer::CapturePng(int width, int height, const std::string& path) {
    Bitmap picture;
    if (!Capture(width, height, picture)) {
        Log::Line("Offscreen: no picture for " + path);
        return false;
    }
    return Screenshot::WritePng(path, picture);
}

}  // namespace arena
