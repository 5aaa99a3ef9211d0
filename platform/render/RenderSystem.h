#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlApi.h"
#include "platform/render/RenderStats.h"

namespace arena {

class GlRenderer;
class Bitmap;
class RenderOverlay;
class UiRenderer;

// The engine system that draws every visible MeshRenderer through the main
// camera at the end of each frame (or when asked). With a GL ES 3.0 context
// attached it renders for real; without one it is a null back end that only
// records what it was asked to draw, at next to no cost. The runtime owns it.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // Takes the current GL context's entry points; false (logged) leaves the system headless.
    bool AttachGl(GlApi::ProcLoader loader);
    // For a front end that opens its context on a thread of its own: a renderer made there, on
    // the context current there, with the buffers and passes of a first frame of width x height
    // with this many samples per pixel ready (GlRenderer::PrepareFirstFrame), drawn into the
    // window or, with offscreenOutput, into a picture; null (logged) when the context cannot
    // render. It touches no state of a runtime, so the first scene can be built meanwhile.
    static std::unique_ptr<GlRenderer> PrepareGl(GlApi::ProcLoader loader, int width, int height, int samples,
                                                 bool offscreenOutput);
    // Takes a renderer PrepareGl made; its context must now be current on this thread.
    bool AttachGl(std::unique_ptr<GlRenderer> prepared);
    // Frees every GL object; call with the context still current, before destroying it.
    void DetachGl();
    bool HasGl() const { return gl_ != nullptr; }
    // A front end opening its context on another thread says so while it does, so what is built
    // meanwhile knows it will be drawn (AttachGl ends it; set false again if the open fails).
    void SetGlOpening(bool opening) { glOpening_ = opening; }
    // Attached, or about to be.
    bool WillDraw() const { return gl_ != nullptr || glOpening_; }

    // The size of the window's drawable area; frames then go to the window's framebuffer.
    void SetOutputSize(int width, int height);
    int OutputWidth() const { return outputWidth_; }
    int OutputHeight() const { return outputHeight_; }
    // Draw at the end of every frame (default on); off, only Render() and RenderToImage() draw.
    void SetAutoRender(bool on) { autoRender_ = on; }
    // Group equal mesh + material pairs into one instanced draw (default on); off, one draw per renderer.
    void SetInstancing(bool on) { instancing_ = on; }
    bool Instancing() const { return instancing_; }
    // At most this many samples per pixel whatever the camera asks (a front end short of fill
    // rate); 0, the default, leaves it to the camera.
    void SetMsaaLimit(int samples) { msaaLimit_ = samples; }
    int MsaaLimit() const { return msaaLimit_; }
    // Skip renderers whose bounding sphere is outside the view (default on).
    void SetCulling(bool on) { culling_ = on; }
    // Blob shadows lie on this height, unless a ground query is set.
    void SetShadowPlaneHeight(float y) { shadowPlane_ = y; }
    // Finds the ground under a shadow caster (for example a ray cast); false: no shadow there. Empty: the plane.
    void SetShadowGround(DrawList::GroundQuery query) { ground_ = std::move(query); }

    // Draw the user interface (platform/ui canvases) over the 3D picture (default on).
    void SetUiEnabled(bool on) { uiEnabled_ = on; }
    UiRenderer& Ui() { return *ui_; }
    // Overlays drawn over the 3D picture and the user interface, in the order added; the caller keeps them alive until removed.
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    void OnFrameEnd() override;
    long Trim() override;

    // Draws the current scene to the window (or records it, headless).
    void Render();
    // Draws the current scene into a width x height picture; false (logged) without a GL context.
    bool RenderToImage(int width, int height, Bitmap& out);
    // Draws the current scene into a width x height off-screen buffer without reading it back (benchmarks).
    bool RenderOffscreen(int width, int height);
    // Reads the window's picture as last drawn (before the swap); false without a GL context.
    bool ReadOutput(Bitmap& out);
    // Blocks until GL has finished every command given so far (honest timings).
    void WaitForGpu();
    // Counts every GL call of each frame from now on, into LastFrame().glCalls (benchmarks).
    void CountGlCalls();
    // What the last Render or RenderToImage did. Headless, the renderers and particles that
    // would be drawn are counted when this is first asked after the frame.
    const RenderStats& LastFrame() const;
    long FramesRendered() const { return frames_; }

private:
    // Into outputFbo, or offscreen into the renderer's own buffer.
    void RenderTo(unsigned outputFbo, bool offscreen, int width, int height);
    void Record(int width, int height);

    std::unique_ptr<GlRenderer> gl_;

    bool glOpening_ = false;
    std::unique_ptr<UiRenderer> ui_;
    std::vector<RenderOverlay*> overlays_;
    mutable RenderStats stats_;
    mutable bool countsOwed_ = false;
    long frames_ = 0;
    int outputWidth_ = 540;
    int outputHeight_ = 960;
    bool autoRender_ = true;
    bool instancing_ = true;
    bool culling_ = true;
    bool uiEnabled_ = true;
    int msaaLimit_ = 0;
    bool warnedNoCamera_ = false;
    float shadowPlane_ = 0.0f;
    DrawList::GroundQuery ground_;
};

}  // namespace arena
