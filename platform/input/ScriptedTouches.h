#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/input/TouchSource.h"

namespace arena {

// A touch source that plays a script, one step per frame, for tests and the
// headless autopilot. Each finger has its own queue of steps, so fingers run
// side by side. Calls return *this so steps chain:
//   touches.Press(0, {540, 960}).Hold(0, 2).DragTo(0, {640, 960}, 5).Release(0);
class ScriptedTouches : public TouchSource {
public:
    ScriptedTouches();
    // The finger goes down at position (one frame).
    ScriptedTouches& Press(int fingerId, glm::vec2 position);
    // The finger rests where it is for frames frames.
    ScriptedTouches& Hold(int fingerId, int frames);
    // The finger moves in a straight line to position, arriving on the last of frames frames.
    ScriptedTouches& DragTo(int fingerId, glm::vec2 position, int frames);
    // The finger is lifted where it is (one frame).
    ScriptedTouches& Release(int fingerId);
    // The platform takes the finger away (one frame).
    ScriptedTouches& Cancel(int fingerId);
    // Nothing happens to this finger for frames frames (to start it later than others).
    ScriptedTouches& Wait(int fingerId, int frames);
    // Press then release at position: Began in one frame, Ended in the next.
    ScriptedTouches& Tap(int fingerId, glm::vec2 position);

    // True when every finger's script has run out.
    bool Idle() const;
    // Drops every pending step; fingers still down are lifted at the next poll.
    void Clear();

    void Poll(std::vector<TouchContact>& contacts) override;

private:
    enum class Kind { Press, Stay, Move, Release, Cancel, Wait };
    struct Step {
        Kind kind = Kind::Stay;
        glm::vec2 target{0.0f};
        int frames = 1;
        int done = 0;
        glm::vec2 from{0.0f};
    };
    struct Script {
        int fingerId = 0;
        bool down = false;
        glm::vec2 position{0.0f};
        // A queue that keeps its storage: a script that runs dry is cleared, not freed, so
        // a driver that swipes all match long allocates nothing once warmed up.
        std::vector<Step> steps;
        size_t next = 0;  // the step playing now
        bool Done() const { return next >= steps.size(); }
    };
    Script& ScriptOf(int fingerId);
    ScriptedTouches& Push(int fingerId, Step step);
    static bool Advance(Script& script, TouchContact& contact);

    static constexpr size_t kReservedFingers = 10;
    static constexpr size_t kReservedSteps = 16;
    std::vector<Script> scripts_;  // in order of the first step queued
    std::vector<std::vector<Step>> spareSteps_;  // step room for fingers not seen yet
};

}  // namespace arena
