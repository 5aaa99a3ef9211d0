#pragma once

#include <glm/glm.hpp>

namespace arena {

// The life of one finger on the screen, one value per frame, as devices report it.
enum class TouchPhase {
    Began,       // the finger went down in this frame
    Moved,       // it moved since the last frame
    Stationary,  // it rests where it was in the last frame
    Ended,       // it was lifted; the touch is gone in the next frame
    Canceled     // the platform took it away (focus lost, too many fingers); gone in the next frame
};

// One finger in one frame. Positions are in screen pixels with the origin at
// the bottom-left corner of the screen and y growing upwards.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{
        0.0f};  // position minus the position in the last frame (0 when it began)
    glm::vec2 startPosition{0.0f};  // where the finger went down
};

}  // namespace arena
