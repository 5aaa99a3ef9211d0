#include "platform/input/Input.h"

namespace arena {

std::vector<Touch>& Input::Mutable() {
    static std::vector<Touch> touches;
    return touches;
}

int Input::TouchCount() {
    return static_cast<int>(Mutable().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Mutable();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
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
