#pragma once

#include <future>
#include <memory>
#include <string>

namespace arena {

class GlContext;
class GlRenderer;
class Bitmap;
class RenderSystem;

// Real rendering with no display: opens a hidden GL ES 3.0 context on the
// offscreen video driver, attaches it to a RenderSystem, and takes pictures of
// the current scene at any size. The system must outlive this object, which
// detaches the context again when destroyed.
class OffscreenRenderer {
public:
    // Now: the context is made here. InBackground: it opens on a thread of its own (loading the
    // GL driver is slow) and Wait attaches it; until then the system must not render.
    enum class Opening { Now, InBackground };
    // The first picture to be taken, when known: opening in the background, its buffers are
    // made there too (width 0: not known).
    struct FirstPicture {
        int width = 0;
        int height = 0;
        int samples = 1;
    };
    explicit OffscreenRenderer(RenderSystem& system, Opening opening = Opening::Now);
    OffscreenRenderer(RenderSystem& system, Opening opening, FirstPicture first);
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
    ~OffscreenRenderer();

    // A context exists and the system renders through it (otherwise the reason was logged).
    bool Available() const { return available_; }
    // Waits for a context opening in the background and attaches it; then as Available.
    bool Wait();
    // Renders the current scene into a width x height picture.
    bool Capture(int width, int height, Bitmap& out);
    // Renders and writes a PNG; false (logged) when either step fails.
    bool CapturePng(int width, int height, const std::string& path);

private:
    RenderSystem& system_;
    // What the opening thread makes: the context, and the renderer on it when the first
    // picture was known.
    struct Opened {
        std::unique_ptr<GlContext> context;
        std::unique_ptr<GlRenderer> renderer;
    };
    void Attach(Opened opened);

    std::unique_ptr<GlContext> context_;
    std::future<Opened> opening_;
    bool available_ = false;
};

}  // namespace arena
