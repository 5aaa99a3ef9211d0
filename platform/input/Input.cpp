#include "platform/input/Input.h"

#include <string>

#include "platform/core/ProgrammerError.h"
#include "platform/core/Runtime.h"

namespace arena {

namespace {

// The touches of this frame, as the input system left them.
struct TouchState {
    std::vector<Touch> touches;
};

}  // namespace

std::vector<Touch>& Input::Mutable() { return Runtime::CurrentState().Get<TouchState>().touches; }

int Input::TouchCount() {
    return static_cast<int>(Mutable().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Mutable();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        // Touches come from 0 to TouchCount() - 1; anything else is a slip of the caller's loop.
        ProgrammerError("INPUT no touch " + std::to_string(index) + " among " +
                        std::to_string(touches.size()) + ", a canceled touch stands in");
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return Mutable();
}

}  // namespace arena
