#pragma once

#include <glm/glm.hpp>

namespace arena {

// What one frame of rendering was asked to do and did. The null back end
// (no GL context) fills the request side only; draw calls and triangles stay 0.
struct RenderStats {
    long frame = 0;               // frames rendered so far, this one included
    bool gpu = false;             // drawn by GL (false: the null back end recorded it)
    bool hasCamera = false;       // a main camera was found
    int width = 0;                // picture size in pixels
    int height = 0;
    glm::vec4 background{0.0f};   // the clear colour used
    int visibleRenderers = 0;     // renderers that would draw (before culling)
    int culledRenderers = 0;      // of those, outside the view
    int batches = 0;              // distinct mesh + material groups drawn
    int drawCalls = 0;            // GL draw calls, post-processing included
    long triangles = 0;           // triangles sent to GL, post-processing included
    int blobShadows = 0;          // blob shadows drawn
    int particles = 0;            // live particles drawn (headless: alive)
    int particleDrawCalls = 0;    // of the draw calls, those of particle systems
    int msaaSamples = 0;          // samples of the scene pass (0: no multisampling)
    bool bloom = false;           // the bloom post-process ran
    int overlayDrawCalls = 0;     // of the draw calls, those of overlays (UI)
    long glCalls = 0;             // every GL call of the frame, once counting is on (RenderSystem::CountGlCalls)
};

}  // namespace arena
