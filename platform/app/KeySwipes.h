#pragma once

#include <glm/glm.hpp>

namespace arena {

class PointerTouches;

// Arrow keys on the desktop stand in for swipes: each key press plays a short
// finger stroke through the touch input (down, a move of Length() pixels, up),
// one step per frame, so the game sees exactly what a real swipe gives it.
class KeySwipes {
public:
    static constexpr int kFingerId = 90;  // apart from the mouse (0) and touch-screen fingers

    // Queues a swipe from centre along direction (screen pixels, y up); a stroke in progress is finished first.
    void Start(const glm::vec2& centre, const glm::vec2& direction);
    // Feeds this frame's step of the stroke; call once per frame before the input is polled.
    void Step(PointerTouches& touches);
    bool Busy() const { return step_ > 0 || pending_; }
    static float Length() { return 60.0f; }

private:
    glm::vec2 centre_{0.0f};
    glm::vec2 direction_{0.0f};
    glm::vec2 nextCentre_{0.0f};
    glm::vec2 nextDirection_{0.0f};
    bool pending_ = false;
    int step_ = 0;
};

}  // namespace arena
