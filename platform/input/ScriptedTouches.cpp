/*
 * Plays queued finger movements back as touch contacts, one frame of each finger's queue per poll.
 * The chaining calls append steps through Push, which gets the finger's script from ScriptOf;
 * nothing moves until Poll runs Advance, which updates the finger's position and down state and
 * fills in the contact. Steps can be queued while earlier ones are still playing.
 */
#include "platform/input/ScriptedTouches.h"

#include <algorithm>

namespace arena {

// Every finger's step room is taken here, so the first swipe of a match does not
// allocate in the middle of play.
ScriptedTouches::ScriptedTouches() {
    scripts_.reserve(kReservedFingers);
    spareSteps_.resize(kReservedFingers);
    for (auto& steps : spareSteps_) {
        steps.reserve(kReservedSteps);
    }
}

ScriptedTouches::Script& ScriptedTouches::ScriptOf(int fingerId) {
    for (auto& s : scripts_) {
        if (s.fingerId == fingerId) {
            return s;
        }
    }
    // A finger's steps get their room at once, so a swipe longer than the ones before
    // does not allocate in the middle of a match.
    Script s;
    s.fingerId = fingerId;
    if (spareSteps_.empty()) {
        s.steps.reserve(kReservedSteps);
    } else {
        s.steps = std::move(spareSteps_.back());
        spareSteps_.pop_back();
    }
    scripts_.push_back(std::move(s));
    return scripts_.back();
}

ScriptedTouches& ScriptedTouches::Push(int fingerId, Step step) {
    // A step lasts at least one frame: a drag over 0 frames becomes a jump within one poll, and
    // Advance never divides by zero.
    step.frames = std::max(1, step.frames);
    ScriptOf(fingerId).steps.push_back(step);
    return *this;
}

ScriptedTouches& ScriptedTouches::Press(int fingerId, glm::vec2 position) {
    Step s;
    s.kind = Kind::Press;
    s.target = position;
    return Push(fingerId, s);
}

ScriptedTouches& ScriptedTouches::Hold(int fingerId, int frames) {
    Step s;
    s.kind = Kind::Stay;
    s.frames = frames;
    return frames > 0 ? Push(fingerId, s) : *this;
}

ScriptedTouches& ScriptedTouches::DragTo(int fingerId, glm::vec2 position, int frames) {
    Step s;
    s.kind = Kind::Move;
    s.target = position;
    s.frames = frames;
    return Push(fingerId, s);
}

ScriptedTouches& ScriptedTouches::Release(int fingerId) {
    Step s;
    s.kind = Kind::Release;
    return Push(fingerId, s);
}

ScriptedTouches& ScriptedTouches::Cancel(int fingerId) {
    Step s;
    s.kind = Kind::Cancel;
    return Push(fingerId, s);
}

ScriptedTouches& ScriptedTouches::Wait(int fingerId, int frames) {
    Step s;
    s.kind = Kind::Wait;
    s.frames = frames;
    return frames > 0 ? Push(fingerId, s) : *this;
}

ScriptedTouches& ScriptedTouches::Tap(int fingerId, glm::vec2 position) {
    return Press(fingerId, position).Release(fingerId);
}

bool ScriptedTouches::Idle() const {
    return std::all_of(scripts_.begin(), scripts_.end(),
                       [](const Script& s) { return s.Done(); });
}

void ScriptedTouches::Clear() {
    for (auto& s : scripts_) {
        s.steps.clear();
        s.next = 0;
        if (s.down) {
            // This comes after the clear, or the lift would be wiped too. The script already
            // exists, so scripts_ does not grow while the loop walks it.
            Release(s.fingerId);
        }
    }
}

// One frame of one finger's script; returns true when the finger is to be reported.
bool ScriptedTouches::Advance(Script& script, TouchContact& contact) {
    contact.fingerId = script.fingerId;
    // A finger left down by its last step is still reported, at rest, until a release or cancel is
    // queued.
    if (script.Done()) {
        contact.position = script.position;
        return script.down;
    }
    Step& step = script.steps[script.next];
    // Where earlier steps leave the finger is unknown when a drag is queued, so its start is taken
    // on its first frame.
    if (step.done == 0) {
        step.from = script.position;
    }
    step.done++;
    // Read before the step changes down, so the frame of a release or cancel still reports the
    // finger; lifting one that is already up reports nothing.
    bool report = script.down;
    switch (step.kind) {
        case Kind::Press:
            script.down = true;
            script.position = step.target;
            report = true;
            break;
        case Kind::Stay:
        case Kind::Wait:
            break;
        case Kind::Move: {
            // From x 540 to 640 in 5 frames, f runs 0.2, 0.4 and so on to 1, giving 560, 580 and
            // finally 640.
            const float f = static_cast<float>(step.done) / static_cast<float>(step.frames);
            script.position = step.from + (step.target - step.from) * f;
            break;
        }
        case Kind::Release:
            contact.released = script.down;
            script.down = false;
            break;
        case Kind::Cancel:
            contact.canceled = script.down;
            script.down = false;
            break;
    }
    contact.position = script.position;
    // step points into the list, so it must not be used after the clear.
    if (step.done >= step.frames && ++script.next == script.steps.size()) {
        script.steps.clear();
        script.next = 0;
    }
    return report;
}

void ScriptedTouches::Poll(std::vector<TouchContact>& contacts) {
    for (auto& script : scripts_) {
        TouchContact c;
        if (Advance(script, c)) {
            contacts.push_back(c);
        }
    }
}

}  // namespace arena
