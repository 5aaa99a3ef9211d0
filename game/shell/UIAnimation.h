#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace arena {

class Animator;
class Mask;
class RectMask;
class ScrollRect;
class Text;

// One screen's show and hide: plays the screen's animation state and, once
// it has had time to finish, switches off what a screen in that state does
// not need (after a show only its own controller; after a hide every
// controller, label, scroll view and mask below it). The last request wins:
// every show or hide drops the pending switch-off of the one before.
class UIAnimation : public Component {
public:
    Animator* anim = nullptr;               // the screen's own controller
    std::vector<Animator*> childAnims;      // every controller below, the own one included
    std::vector<Text*> childTexts;          // every text label below
    std::vector<ScrollRect*> childScrolls;  // every scroll view below
    RectMask* rectMask = nullptr;           // the first rectangular clip mask below, if any
    std::vector<Mask*> masks;               // every stencil mask below
    float disableAnimTime = 2.5f;           // seconds from a show or hide to the switch-off

    void Awake() override;

    void ShowUI();
    void ShowUI_left();
    void ShowUI_right();
    void HideUI();
    void HideUI_left();
    void HideUI_right();
    // True from a show until the next hide (the last request, whatever its animation is doing).
    bool IsShown() const { return shown_; }

private:
    void Show(std::string_view state);
    void Hide(std::string_view state);
    void PlayState(std::string_view state);
    void ShowEnable();
    void HideDisable();
    void DisableAnims();
    void DisableAnim();

    bool shown_ = false;
};

}  // namespace arena
