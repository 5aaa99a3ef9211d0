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

void PointerTouches::Poll(std::vector<TouchContact>& contacts) {
    // One contact per finger and poll: a finger lifted and pressed again
    // between two polls reports its second press at the next poll.
    std::vector<Pending> later;
    std::vector<int> reported;
    for (const auto& f : fingers_) {
        if (std::find(reported.begin(), reported.end(), f.fingerId) != reported.end()) {
            later.push_back(f);
            continue;
        }
        reported.push_back(f.fingerId);
        TouchContact c;
        c.fingerId = f.fingerId;
        c.position = f.position;
        c.released = f.released;
        c.canceled = f.canceled;
        contacts.push_back(c);
        if (!f.released && !f.canceled) {
            later.push_back(f);
        }
    }
    fingers_.swap(later);
}

}  // namespace arena
