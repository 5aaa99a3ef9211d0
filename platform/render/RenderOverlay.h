#pragma once

#include "platform/render/GlApi.h"

namespace arena {

struct RenderStats;

// Something drawn over the finished 3D picture (the UI). The RenderSystem calls
// it with the output framebuffer bound and the viewport set; it adds its draw
// calls to stats. Overlays are owned by whoever registers them.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(const GlApi& gl, int width, int height, RenderStats& stats) = 0;
    // The GL context goes away: free every GL object made so far.
    virtual void ReleaseGl() {}
};

}  // namespace arena
