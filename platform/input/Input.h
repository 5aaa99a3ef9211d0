#pragma once

#include <vector>

#include "platform/input/Touch.h"

namespace arena {

// The touches of the current frame, as game code reads them. InputSystem
// writes them at the start of every frame; with no InputSystem there are none.
class Input {
public:
    // Number of touches in this frame (fingers down, plus those that ended or were canceled in it).
    static int TouchCount();
    // Touch i in the platform's index order: fingers keep their index while
    // down, in the order they went down; a lifted finger leaves the list in
    // the frame after its Ended. An index out of range is the caller's slip
    // (ProgrammerError); a release build gives a canceled touch.
    static Touch GetTouch(int index);
    // All touches of this frame, in index order.
    static const std::vector<Touch>& Touches();

private:
    friend class InputSystem;
    static std::vector<Touch>& Mutable();
};

}  // namespace arena
