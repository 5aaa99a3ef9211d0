#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/input/TouchSource.h"

namespace arena {

class Runtime;

// A touch source fed by a front end's events: mouse buttons and motion (as
// finger 0) or touch-screen fingers. Positions are screen pixels with the
// origin at the bottom-left; a front end whose y grows downwards flips it first.
class PointerTouches : public TouchSource {
public:
    // Finds or adds the runtime's input system and gives it pointer touches when it has no
    // source yet. Returns the source the front end feeds (owned by the input system), or
    // nullptr when another source, such as a script, already drives the input.
    static PointerTouches* AttachTo(Runtime& runtime);

    // A finger (or the mouse button) went down at position.
    void Down(int fingerId, glm::vec2 position);
    // A finger that is down moved to position; ignored for fingers that are up (mouse hover).
    void Move(int fingerId, glm::vec2 position);
    // A finger was lifted at position.
    void Up(int fingerId, glm::vec2 position);
    // The system took this finger away (a browser's touchcancel); it ends as canceled.
    void Cancel(int fingerId);
    // Every finger is taken away (the window lost focus).
    void CancelAll();

    // A finger's press, its travel and its lift reach the game in polls of their own: on a slow
    // frame a whole swipe can happen between two polls, and a swipe seen only as a press and a
    // lift at the same place, or a travel seen only together with the lift, would be lost.
    void Poll(std::vector<TouchContact>& contacts) override;
    // True while any finger is down (pressed and not yet lifted or taken away).
    bool AnyDown() const;

private:
    struct Pending {
        int fingerId = 0;
        glm::vec2 downPosition{0.0f};
        glm::vec2 position{0.0f};
        glm::vec2 polledPosition{0.0f};  // where the last poll saw it
        bool polled = false;             // its press has been reported
        bool released = false;
        bool canceled = false;
    };
    // What one poll reports of a finger; false when the finger is done with after it.
    static bool Report(Pending& f, TouchContact& c);
    Pending* Find(int fingerId);

    std::vector<Pending> fingers_;
};

}  // namespace arena
