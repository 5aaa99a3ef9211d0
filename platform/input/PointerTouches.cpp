#include "platform/input/PointerTouches.h"

#include <algorithm>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/input/InputSystem.h"

namespace arena {

PointerTouches* PointerTouches::AttachTo(Runtime& runtime) {
    InputSystem* input = runtime.GetSystem<InputSystem>();
    if (input == nullptr) {
        input = runtime.AddSystem(std::make_unique<InputSystem>());
    }
    if (input->Source() == nullptr) {
        return input->SetSource(std::make_unique<PointerTouches>());
    }
    return dynamic_cast<PointerTouches*>(input->Source());
}

PointerTouches::Pending* PointerTouches::Find(int fingerId) {
    for (auto& f : fingers_) {
        if (f.fingerId == fingerId && !f.released && !f.canceled) {
            return &f;
        }
    }
    return nullptr;
}

void PointerTouches::Down(int fingerId, glm::vec2 position) {
    if (Pending* f = Find(fingerId)) {
        // A second down without an up (a lost event): the finger simply moves there.
        f->position = position;
        return;
    }
    Pending p;
    p.fingerId = fingerId;
    p.downPosition = position;
    p.position = position;
    fingers_.push_back(p);
}

void PointerTouches::Move(int fingerId, glm::vec2 position) {
    if (Pending* f = Find(fingerId)) {
        f->position = position;
    }
}

void PointerTouches::Up(int fingerId, glm::vec2 position) {
    if (Pending* f = Find(fingerId)) {
        f->position = position;
        f->released = true;
    }
}

void PointerTouches::Cancel(int fingerId) {
    for (auto& f : fingers_) {
        if (f.fingerId == fingerId && !f.released) {
            f.canceled = true;
        }
    }
}

void PointerTouches::CancelAll() {
    for (auto& f : fingers_) {
        if (!f.released) {
            f.canceled = true;
        }
    }
}

bool PointerTouches::AnyDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Pending& f) { return !f.released && !f.canceled; });
}

bool PointerTouches::Report(Pending& f, TouchContact& c) {
    c.fingerId = f.fingerId;
    c.canceled = f.canceled;
    if (f.canceled) {
        c.position = f.position;
        return false;
    }
    if (!f.polled) {
        // A tap between two polls keeps its release (it begins, then ends in the next frame);
        // a finger that travelled first shows where it went down.
        const bool travelled = f.position != f.downPosition;
        f.polled = true;
        f.polledPosition = f.downPosition;
        c.position = f.downPosition;
        c.released = f.released && !travelled;
        return !c.released;
    }
    if (f.released && f.position != f.polledPosition) {
        f.polledPosition = f.position;
        c.position = f.position;  // the last stretch of travel now, the lift at the next poll
        return true;
    }
    f.polledPosition = f.position;
    c.position = f.position;
    c.released = f.released;
    return !f.released;
}

void PointerTouches::Poll(std::vector<TouchContact>& contacts) {
    // One contact per finger and poll: a finger lifted and pressed again
    // between two polls reports its second press at a later poll.
    std::vector<Pending> later;
    std::vector<int> reported;
    for (auto& f : fingers_) {
        if (std::find(reported.begin(), reported.end(), f.fingerId) != reported.end()) {
            later.push_back(f);
            continue;
        }
        reported.push_back(f.fingerId);
        TouchContact c;
        if (Report(f, c)) {
            later.push_back(f);
        }
        contacts.push_back(c);
    }
    fingers_.swap(later);
}

}  // namespace arena
