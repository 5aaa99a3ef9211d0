#include "platform/app/OffscreenRenderer.h"

#include "platform/app/GlContext.h"
#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"

namespace arena {

OffscreenRenderer::OffscreenRenderer(RenderSystem& system) : system_(system) {
    GlContext::Options options;
    options.title = "Arena (offscreen)";
    options.width = 16;
    options.height = 16;
    options.visible = false;
    options.offscreen = true;
    options.resizable = false;
    context_ = GlContext::Create(options);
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
    if (available_) {
        system_.DetachGl();
    }
}

bool OffscreenRenderer::Capture(int width, int height, Bitmap& out) {
    return available_ && system_.RenderToImage(width, height, out);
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
