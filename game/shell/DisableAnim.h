#pragma once

#include "platform/core/Component.h"

namespace arena {

class Animator;

// Lets the scene switch one animation controller off from an interface or animation event.
class DisableAnim : public Component {
public:
    Animator* animator = nullptr;  // the controller on this object, found when created

    void Awake() override;

    void DisableAnimator();
};

}  // namespace arena
