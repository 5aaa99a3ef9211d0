#pragma once

#include <memory>
#include <string>

namespace arena {

class GlContext;
class Bitmap;
class RenderSystem;

// Real rendering with no display: opens a hidden GL ES 3.0 context on the
// offscreen video driver, attaches it to a RenderSystem, and takes pictures of
// the current scene at any size. The system must outlive this object, which
// detaches the context again when destroyed.
class OffscreenRenderer {
public:
    explicit OffscreenRenderer(RenderSystem& system);
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
    ~OffscreenRenderer();

    // A context exists and the system renders through it (otherwise the reason was logged).
    bool Available() const { return available_; }
    // Renders the current scene into a width x height picture.
    bool Capture(int width, int height, Bitmap& out);
    // Renders and writes a PNG; false (logged) when either step fails.
    bool CapturePng(int width, int height, const std::string& path);

private:
    RenderSystem& system_;
    std::unique_ptr<GlContext> context_;
    bool available_ = false;
};

}  // namespace arena
