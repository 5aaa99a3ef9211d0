/*
 * Derives a widget's visual state from its pointer flags and interactability, then shows it as a
 * tint or an animator trigger. Pointer events and SetInteractable go through RefreshState at once,
 * while LateUpdate repeats it to catch changes in canvas groups. RefreshState calls
 * ApplyTransition when the state differs or the call is forced. Derived widgets that override a
 * pointer handler or Awake need to call the base version to keep this working.
 */
#include "platform/ui/Selectable.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace arena {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupsAllow();
}

bool Selectable::GroupsAllow() const {
    const uint64_t generation = CanvasGroup::Generation();
    // The stored generation starts at the largest uint64_t, so the first call normally fills the
    // list; later calls reuse it until the generation moves.
    if (generation != groupsGeneration_) {
        CanvasGroup::GroupsAbove(Owner(), groups_);
        groupsGeneration_ = generation;
    }
    // The same rule as CanvasGroup::InteractableAt, read from the kept list.
    for (const CanvasGroup* g : groups_) {
        // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
        // walk either.
        if (!g->Enabled()) {
            continue;
        }
        if (!g->interactable) {
            return false;
        }
        if (g->ignoreParentGroups) {
            break;
        }
    }
    return true;
}

void Selectable::Awake() {
    if (targetGraphic == nullptr) {
        targetGraphic = Owner()->GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    drawn_ = &Canvas::DrawnFlagOfRun();
    // Forced because state_ may already be Normal, and without a state change the graphic would
    // not receive its colours.
    RefreshState(true);
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    // A switched-off widget shows no leftover press or grey tint when it comes back.
    if (transition == Transition::ColorTint && targetGraphic != nullptr) {
        targetGraphic->tint = colors.normalColor;
    }
    // Set directly, since RefreshState could choose Disabled here and tint the graphic again.
    state_ = State::Normal;
}

void Selectable::LateUpdate() {
    // A tint only shows; an animated transition moves the widget, so it keeps up.
    if (transition != Transition::Animation && drawn_ != nullptr && !*drawn_) {
        return;
    }
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    (void)e;
    if (!IsInteractable()) {
        return;
    }
    pointerDown_ = true;
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerInside(bool inside) {
    // pointerDown_ is left alone, so a finger that slides off shows Normal and one that slides
    // back shows Pressed again.
    pointerInside_ = inside;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    (void)e;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::RefreshState(bool force) {
    State s = State::Normal;
    // Disabled outranks a press, so a widget switched off under the finger stops looking pressed.
    if (!IsInteractable()) {
        s = State::Disabled;
    } else if (pointerDown_ && pointerInside_) {
        s = State::Pressed;
    }
    if (s == state_ && !force) {
        return;
    }
    state_ = s;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    if (transition == Transition::ColorTint && targetGraphic != nullptr) {
        targetGraphic->tint = state_ == State::Pressed    ? colors.pressedColor
                              : state_ == State::Disabled ? colors.disabledColor
                                                          : colors.normalColor;
        targetGraphic->greyness = state_ == State::Disabled ? colors.disabledGreyness : 0.0f;
        return;
    }
    if (transition != Transition::Animation) {
        return;
    }
    Animator* animator = Owner()->GetComponent<Animator>();
    if (animator == nullptr) {
        return;
    }
    // Triggers from earlier states are cleared first, so one not yet consumed cannot fire after
    // the new one.
    animator->ResetTrigger(animationTriggers.normalTrigger);
    animator->ResetTrigger(animationTriggers.pressedTrigger);
    animator->ResetTrigger(animationTriggers.disabledTrigger);
    animator->SetTrigger(state_ == State::Pressed    ? animationTriggers.pressedTrigger
                         : state_ == State::Disabled ? animationTriggers.disabledTrigger
                                                     : animationTriggers.normalTrigger);
}

}  // namespace arena
