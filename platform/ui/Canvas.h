#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Graphic;

// The root of a user-interface tree. A screen canvas covers the whole screen:
// its rectangle is the screen size divided by the scale factor, in canvas
// units, with the origin at the bottom-left. A world canvas is a flat panel
// placed by its object's 3D transform (labels over bodies); its space is the
// object's local x-y plane, one canvas unit per local unit, and its rectangle
// is its RectTransform's size around the pivot. Canvases nested in another
// canvas act as plain rectangles of the outer one.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Screen canvases are drawn by ascending order; equal orders in the order they were enabled.
    int sortingOrder = 0;

    // Screen pixels per canvas unit: the CanvasScaler's on the same object, else 1.
    float ScaleFactor() const;
    // The canvas's own rectangle size in canvas units.
    glm::vec2 CanvasSize() const;
    // Canvas space to world space (world canvases; for screen canvases the identity).
    glm::mat4 CanvasToWorld() const;
    // True when no canvas sits above this one.
    bool IsRoot() const;

    // The enabled root canvases of the given mode, in drawing order.
    static void RootCanvases(std::vector<Canvas*>& out,
                             RenderMode mode = RenderMode::ScreenSpaceOverlay);
    // The graphics this canvas draws, in drawing order (hierarchy order, parents
    // before children); only enabled graphics on active objects.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // Every graphic of every enabled screen canvas, in drawing order: the last one is on top.
    static void CollectDrawOrder(std::vector<Graphic*>& out);
    // The same, with the caller's room for the root canvases, so a caller that keeps it
    // between calls does not allocate.
    static void CollectDrawOrder(std::vector<Graphic*>& out, std::vector<Canvas*>& roots);

    // Whether anything draws the canvases (true at first; the renderer says so after each frame it
    // draws or only records). Work done only for the picture, such as placing labels over the
    // bodies, can skip itself while nothing does, as in headless runs.
    static bool Drawn();
    static void SetDrawn(bool drawn);
    // The run's flag itself, for a widget that reads it every tick without a look-up (it lives
    // as long as the run).
    static const bool& DrawnFlagOfRun();

    void OnEnable() override;
    void OnDisable() override;

private:
    long enableSerial_ = 0;
};

}  // namespace arena
