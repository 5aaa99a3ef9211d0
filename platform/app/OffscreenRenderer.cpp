#include "platform/app/OffscreenRenderer.h"

#include "platform/app/GlContext.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"

namespace arena {

OffscreenRenderer::OffscreenRenderer(RenderSystem& system, Opening opening) : system_(system) {
    GlContext::Options options;
    options.title = "Arena (offscreen)";
    options.width = 16;
    options.height = 16;
    options.visible = false;
    options.offscreen = true;
    options.resizable = false;
    // Without threads (the browser build) an opening in the background would never run.
    if (opening == Opening::Now || !Threads::kAvailable) {
        Attach(GlContext::Create(options));
        return;
    }
    system_.SetGlOpening(true);
    opening_ = std::async(std::launch::async, [options] {
        std::unique_ptr<GlContext> context = GlContext::Create(options);
        if (context != nullptr) {
            context->Release();  // for the thread that waits for it
        }
        return context;
    });
}

bool OffscreenRenderer::Wait() {
    if (opening_.valid()) {
        std::unique_ptr<GlContext> context = opening_.get();
        system_.SetGlOpening(false);
        if (context != nullptr && !context->MakeCurrent()) {
            context.reset();
        }
        Attach(std::move(context));
    }
    return available_;
}

void OffscreenRenderer::Attach(std::unique_ptr<GlContext> context) {
    context_ = std::move(context);
    if (context_ == nullptr) {
        Log::Line("Offscreen rendering is not available here; pictures cannot be taken");
        return;
    }
    available_ = system_.AttachGl(&GlContext::ProcAddress);
    if (!available_) {
        context_.reset();
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    if (opening_.valid()) {
        opening_.get().reset();
    }
    if (available_) {
        system_.DetachGl();
    }
}

bool OffscreenRenderer::Capture(int width, int height, Bitmap& out) {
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
