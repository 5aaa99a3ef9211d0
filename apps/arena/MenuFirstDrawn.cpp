#include "apps/arena/MenuFirstDrawn.h"

#include <cmath>
#include <string>

#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramClock.h"
#include "platform/render/RenderSystem.h"

namespace arena {
namespace {

bool MenuShown() {
    const auto index = static_cast<size_t>(UIManager::id::MainMenu);
    const std::vector<UIAnimation*>& screens = UIManager::uiAnim();
    return index < screens.size() && screens[index] != nullptr && screens[index]->IsShown();
}

}  // namespace

MenuFirstDrawn::MenuFirstDrawn(RenderSystem& render) : render_(render) { render_.AddOverlay(this); }

MenuFirstDrawn::~MenuFirstDrawn() { render_.RemoveOverlay(this); }

void MenuFirstDrawn::DrawOverlay(const GlApi&, int, int, RenderStats&) {
    // Asked at drawing time: the menu is shown at the end of the frame that loads the arena,
    // after that frame's picture, so the state after a frame would name one frame too early.
    inThisFrame_ = !said_ && MenuShown();
}

void MenuFirstDrawn::AfterFrame() {
    frames_++;
    if (said_ || !inThisFrame_) {
        return;
    }
    said_ = true;
    Log::Line("Menu first drawn " + std::to_string(std::lround(ProgramClock::Milliseconds())) +
              " ms after start (frame " + std::to_string(frames_) + ")");
}

}  // namespace arena
