#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace arena {

// The raw state of one finger as a source reports it: where it is now, and
// whether it was lifted (or taken away) since the last poll.
struct TouchContact {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
    bool released = false;     // lifted since the last poll; position is where it left
    bool canceled = false;     // taken away by the platform; no click, no swipe end
};

// Where touches come from: a front end (mouse or touch screen) or a script.
// InputSystem polls its source once per frame and turns the contacts into
// touches with phases, so every source gets the same phase rules.
class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Appends one contact for every finger that is down now or was lifted
    // since the last poll. A finger that goes down and up between two polls is
    // reported once, with released set.
    virtual void Poll(std::vector<TouchContact>& contacts) = 0;
};

}  // namespace arena
