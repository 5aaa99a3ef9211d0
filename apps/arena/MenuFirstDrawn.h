#pragma once

#include "platform/render/RenderOverlay.h"

namespace arena {

class RenderSystem;

// Says once in the log how long after start the main menu first reached the window: the wait a
// player has before the game answers. It rides along as an overlay that draws nothing, so it
// sees which frame the menu went out in, and speaks after that frame has been presented.
// Registers itself with the renderer and leaves it when destroyed; the renderer must outlive it.
class MenuFirstDrawn : public RenderOverlay {
public:
    explicit MenuFirstDrawn(RenderSystem& render);
    MenuFirstDrawn(const MenuFirstDrawn&) = delete;
    MenuFirstDrawn& operator=(const MenuFirstDrawn&) = delete;
    ~MenuFirstDrawn() override;

    void DrawOverlay(const GlApi& gl, int width, int height, RenderStats& stats) override;
    // Call after each presented frame: logs "Menu first drawn N ms after start (frame K)" the
    // first time that frame showed the menu.
    void AfterFrame();
    bool Said() const { return said_; }

private:
    RenderSystem& render_;
    long frames_ = 0;       // frames presented so far
    bool inThisFrame_ = false;
    bool said_ = false;
};

}  // namespace arena
