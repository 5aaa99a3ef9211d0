#include "game/shell/UIAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

template <class T>
void SetAll(const std::vector<T*>& list, bool enabled) {
    for (T* item : list) {
        item->SetEnabled(enabled);
    }
}

}  // namespace

void UIAnimation::Awake() {
    anim = Owner()->GetComponent<Animator>();
    childAnims.clear();
    childTexts.clear();
    childScrolls.clear();
    masks.clear();
    Owner()->GetComponentsInChildren(childAnims, true);
    Owner()->GetComponentsInChildren(childTexts, true);
    Owner()->GetComponentsInChildren(masks, true);
    Owner()->GetComponentsInChildren(childScrolls, true);
    rectMask = Owner()->GetComponentInChildren<RectMask>(true);
}

void UIAnimation::ShowUI() {
    Show("show");
}

void UIAnimation::ShowUI_left() {
    Show("show_l");
}

void UIAnimation::ShowUI_right() {
    Show("show_r");
}

void UIAnimation::HideUI() {
    Hide("hide");
}

void UIAnimation::HideUI_left() {
    Hide("hide_l");
}

void UIAnimation::HideUI_right() {
    Hide("hide_r");
}

void UIAnimation::Show(std::string_view state) {
    // Whatever switch-off an earlier show or hide left pending is dropped: the last request wins.
    CancelInvoke();
    shown_ = true;
    PlayState(state);
    ShowEnable();
    Invoke("DisableAnim", disableAnimTime, &UIAnimation::DisableAnim);
}

void UIAnimation::Hide(std::string_view state) {
    CancelInvoke();
    shown_ = false;
    PlayState(state);
    HideDisable();
    Invoke("DisableAnims", disableAnimTime, &UIAnimation::DisableAnims);
}

void UIAnimation::PlayState(std::string_view state) {
    if (anim == nullptr) {
        return;
    }
    anim->SetEnabled(true);
    anim->Play(state, -1, 0.0f);
}

void UIAnimation::ShowEnable() {
    SetAll(childAnims, true);
    SetAll(childTexts, true);
    SetAll(childScrolls, true);
    SetAll(masks, true);
    if (rectMask != nullptr) {
        rectMask->SetEnabled(true);
    }
}

void UIAnimation::HideDisable() {
    // The hide state may animate any controller below; labels and masks stay as they are until it
    // has played.
    SetAll(childAnims, true);
}

void UIAnimation::DisableAnims() {
    if (anim != nullptr) {
        anim->SetEnabled(false);
    }
    SetAll(childAnims, false);
    SetAll(childTexts, false);
    SetAll(childScrolls, false);
    SetAll(masks, false);
    if (rectMask != nullptr) {
        rectMask->SetEnabled(false);
    }
}

void UIAnimation::DisableAnim() {
    // A shown screen keeps its content on; only its own controller stops costing time.
    if (anim != nullptr) {
        anim->SetEnabled(false);
    }
}

}  // namespace arena
