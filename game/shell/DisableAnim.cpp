/*
 * Finds the animator on its own object at creation and disables it on request, doing nothing
 * without one.
 */
#include "game/shell/DisableAnim.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace arena {

void DisableAnim::Awake() {
    animator = Owner()->GetComponent<Animator>();
}

void DisableAnim::DisableAnimator() {
    if (animator != nullptr) {
        animator->SetEnabled(false);
    }
}

}  // namespace arena
