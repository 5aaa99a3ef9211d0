/*
 * Runs a frame either through the GL renderer or, while none is attached, by only recording what
 * was asked for. RenderTo is the common path for window and offscreen pictures: it resets the
 * statistics, draws the scene, then the built-in UI, then the overlays. A GL renderer comes from
 * AttachGl directly, or from PrepareGl followed by AttachGl, and leaves through DetachGl.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"

namespace arena {

RenderSystem::RenderSystem() : ui_(std::make_unique<UiRenderer>()) {}

RenderSystem::~RenderSystem() {
    // These switches are shared by the whole process and a frame without GL turns them off, so
    // they are turned back on for whatever runs after this system.
    ParticleWorld::SetDrawn(true);
    Canvas::SetDrawn(true);
    if (gl_ != nullptr) {
        Log::Line("RenderSystem: destroyed with a GL context attached; call DetachGl first");
    }
}

bool RenderSystem::AttachGl(GlApi::ProcLoader loader) {
    // The old renderer goes before the new one is tried, so a failed Init leaves the system
    // without GL and recording only.
    DetachGl();
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(loader)) {
        return false;
    }
    return AttachGl(std::move(renderer));
}

// Builds a renderer and readies its first frame without attaching it; the system goes on as before
// until the result is passed to AttachGl. Null means Init failed.
std::unique_ptr<GlRenderer> RenderSystem::PrepareGl(GlApi::ProcLoader loader, int width, int height, int samples,
                                                    bool offscreenOutput) {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(loader)) {
        return nullptr;
    }
    renderer->PrepareFirstFrame(width, height, samples, offscreenOutput);
    return renderer;
}

// Takes over a prepared renderer. Null still detaches the current one and returns false.
bool RenderSystem::AttachGl(std::unique_ptr<GlRenderer> prepared) {
    DetachGl();
    if (prepared == nullptr) {
        return false;
    }
    gl_ = std::move(prepared);
    glOpening_ = false;
    Canvas::SetDrawn(true);  // so the frame before the first drawn one lays its canvases out
    return true;
}

void RenderSystem::DetachGl() {
    if (gl_ == nullptr) {
        return;
    }
    // The UI and the overlays free their GL objects while the renderer still exists; it is
    // released last. The GL context must still be current here.
    ui_->ReleaseGl();
    for (RenderOverlay* overlay : overlays_) {
        overlay->ReleaseGl();
    }
    gl_->Release();
    gl_.reset();
}

void RenderSystem::SetOutputSize(int width, int height) {
    // A window reported as 0 by 0 still gets a valid size of one pixel.
    outputWidth_ = std::max(width, 1);
    outputHeight_ = std::max(height, 1);
}

// Overlays are drawn in the order they were added, so a later one covers an earlier one. Only the
// pointer is kept: an overlay must be removed before it is destroyed.
void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (overlay != nullptr && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
        overlays_.push_back(overlay);
    }
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void RenderSystem::OnFrameEnd() {
    if (autoRender_) {
        Render();
    }
}

// After a frame without GL the two counts are taken on the first call and kept until the next
// frame, so they show the scene as it is when asked, not when the frame ended.
const RenderStats& RenderSystem::LastFrame() const {
    if (countsOwed_) {
        countsOwed_ = false;
        stats_.visibleRenderers = DrawList::CountVisible();
        stats_.particles = ParticleWorld::ParticleCount();
    }
    return stats_;
}

long RenderSystem::Trim() { return gl_ != nullptr ? gl_->Trim() : 0; }

void RenderSystem::Record(int width, int height) {
    // Headless: note what would be drawn, touch nothing else.
    const Camera* camera = Camera::Main();
    stats_.gpu = false;
    stats_.width = width;
    stats_.height = height;
    stats_.hasCamera = camera != nullptr;
    stats_.background = camera != nullptr ? camera->BackgroundColor() : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    stats_.bloom = Bloom::Active() != nullptr;
    // Counting every renderer and particle is most of a headless frame's drawing cost, and
    // only a reader of LastFrame wants the counts: they are taken when asked for.
    countsOwed_ = true;
    stats_.msaaSamples = camera != nullptr && camera->AllowMSAA() ? camera->MsaaSamples() : 0;
    // A limit of 0 means no limit. With 4 samples wanted, a limit of 2 gives 2, and a limit of 1
    // gives 0, since one sample is no multisampling.
    if (msaaLimit_ > 0 && stats_.msaaSamples > msaaLimit_) {
        stats_.msaaSamples = msaaLimit_ > 1 ? msaaLimit_ : 0;
    }
}

void RenderSystem::RenderTo(unsigned outputFbo, bool offscreen, int width, int height) {
    frames_++;
    // Draw calls and the other counts add up during a frame, so each frame starts from zero.
    // Offscreen pictures pass here too: they advance the frame number and replace the last
    // statistics.
    stats_ = RenderStats{};
    stats_.frame = frames_;
    countsOwed_ = false;
    // Set anew each frame, so particles and canvases follow a renderer that was attached or
    // detached in between.
    ParticleWorld::SetDrawn(gl_ != nullptr);
    Canvas::SetDrawn(gl_ != nullptr);
    if (gl_ == nullptr) {
        if (glOpening_ && uiEnabled_) {
            // Meanwhile, what the first drawn frame would make on the CPU.
            ui_->PrepareFont();
            SpriteLibrary::MakeOnDemand();
        }
        Record(width, height);
        return;
    }
    SpriteLibrary::MakeOnDemand();  // pictures registered while nothing drew
    FrameRequest request;
    request.camera = Camera::Main();
    // Logged once in this system's life, or it would fill the log at every frame.
    if (request.camera == nullptr && !MeshRenderer::Live().empty() && !warnedNoCamera_) {
        Log::Line("RenderSystem: there are renderers but no enabled camera; the picture shows only the background");
        warnedNoCamera_ = true;
    }
    request.width = width;
    request.height = height;
    request.outputFbo = outputFbo;
    request.offscreen = offscreen;
    request.bloom = Bloom::Active();
    request.instancing = instancing_;
    request.culling = culling_;
    request.msaaLimit = msaaLimit_;
    if (ground_) {
        request.ground = ground_;
    } else {
        const float plane = shadowPlane_;
        // Without a ground function, shadows fall on a flat plane. The height is copied into the
        // lambda, so the request does not depend on this object.
        request.ground = [plane](const glm::vec3&, float& groundY) {
            groundY = plane;
            return true;
        };
    }
    // The call counter keeps running across frames, so the frame's share is the difference.
    const long glCallsBefore = GlApi::Calls();
    gl_->Render(request, stats_);
    // Overlays add to the same total: 40 calls after the scene and 46 at the end make 6 overlay
    // calls.
    const int sceneCalls = stats_.drawCalls;
    if (uiEnabled_) {
        ui_->DrawOverlay(gl_->Api(), width, height, stats_);
    }
    for (RenderOverlay* overlay : overlays_) {
        overlay->DrawOverlay(gl_->Api(), width, height, stats_);
    }
    stats_.overlayDrawCalls = stats_.drawCalls - sceneCalls;
    stats_.glCalls = GlApi::Calls() - glCallsBefore;
}

void RenderSystem::Render() { RenderTo(0, false, outputWidth_, outputHeight_); }

// Draws a frame of its own size away from the window and leaves the output size alone. The result
// stays in the renderer's picture framebuffer, where RenderToImage reads it.
bool RenderSystem::RenderOffscreen(int width, int height) {
    if (gl_ == nullptr) {
        Log::Line("RenderSystem: no GL context, so no picture can be taken");
        return false;
    }
    // Sizes from 1 to 8192 a side are accepted; others are refused before anything is drawn or
    // counted.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Line("RenderSystem: a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                  " cannot be taken");
        return false;
    }
    RenderTo(0, true, width, height);
    return true;
}

bool RenderSystem::RenderToImage(int width, int height, Bitmap& out) {
    if (!RenderOffscreen(width, height)) {
        return false;
    }
    gl_->ReadPixels(gl_->PictureFbo(), width, height, out);
    return true;
}

// Reads framebuffer 0, the window's own, as it stands and draws nothing itself, so a Render must
// have come before.
bool RenderSystem::ReadOutput(Bitmap& out) {
    if (gl_ == nullptr) {
        Log::Line("RenderSystem: no GL context, so the window cannot be read");
        return false;
    }
    gl_->ReadPixels(0, outputWidth_, outputHeight_, out);
    return true;
}

void RenderSystem::CountGlCalls() {
    if (gl_ != nullptr) {
        gl_->CountGlCalls();
    }
}

// Blocks until the GPU has completed all commands issued so far, which makes timings include its
// work. Without GL it returns at once.
void RenderSystem::WaitForGpu() {
    if (gl_ != nullptr) {
        gl_->Api().Finish();
    }
}

}  // namespace arena
