#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace arena {

InputSystem::InputSystem() {
    constexpr size_t kFingers = 10;
    fingers_.reserve(kFingers);
    contacts_.reserve(kFingers);
    reported_.reserve(kFingers);
    ordered_.reserve(kFingers);
    Input::Mutable().reserve(kFingers);
}

InputSystem::~InputSystem() {
    Input::Mutable().clear();
}

InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
    for (auto& f : fingers_) {
        if (f.fingerId == fingerId) {
            return &f;
        }
    }
    return nullptr;
}

void InputSystem::OnFrameBegin() {
    // Fingers whose end was reported last frame leave the list now.
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.gone; }),
        fingers_.end());
    contacts_.clear();
    if (source_) {
        source_->Poll(contacts_);
    }
    std::vector<Touch>& out = Input::Mutable();
    out.clear();
    reported_.assign(fingers_.size(), false);
    const size_t known = fingers_.size();
    for (const TouchContact& c : contacts_) {
        Apply(c, out);
    }
    // A finger tapped between two polls ends now; one the source stopped
    // reporting without a release was lost, and is canceled.
    for (size_t i = 0; i < known && i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        if (reported_[i] || f.gone) {
            continue;
        }
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.startPosition = f.start;
        t.phase = f.endPending ? TouchPhase::Ended : TouchPhase::Canceled;
        if (!f.endPending) {
            Log::Line("INPUT finger " + std::to_string(f.fingerId) +
                      " vanished without a release; canceled");
        }
        f.gone = true;
        out.push_back(t);
    }
    // Emit in the fingers' index order, not in the order the source reported them.
    // Both lists keep their storage from frame to frame, so steady input allocates nothing.
    ordered_.clear();
    for (const Finger& f : fingers_) {
        for (const Touch& t : out) {
            if (t.fingerId == f.fingerId) {
                ordered_.push_back(t);
                break;
            }
        }
    }
    out.swap(ordered_);
}

void InputSystem::Apply(const TouchContact& c, std::vector<Touch>& out) {
    Touch t;
    t.fingerId = c.fingerId;
    t.position = c.position;
    Finger* f = FindFinger(c.fingerId);
    if (f != nullptr) {
        const size_t index = static_cast<size_t>(f - fingers_.data());
        if (index < reported_.size()) {
            if (reported_[index]) {
                Log::Line("INPUT finger " + std::to_string(c.fingerId) +
                          " reported twice in one frame; extra ignored");
                return;
            }
            reported_[index] = true;
        }
    }
    if (f == nullptr) {
        // A new finger always begins, even when it was already lifted: a tap
        // between two frames still shows Began, then Ended in the next frame.
        if (c.canceled) {
            return;
        }
        Finger nf;
        nf.fingerId = c.fingerId;
        nf.position = c.position;
        nf.start = c.position;
        nf.endPending = c.released;
        fingers_.push_back(nf);
        reported_.push_back(true);
        t.phase = TouchPhase::Began;
        t.startPosition = c.position;
        out.push_back(t);
        return;
    }
    t.startPosition = f->start;
    t.deltaPosition = c.position - f->position;
    if (f->endPending) {
        t.phase = TouchPhase::Ended;
        f->gone = true;
    } else if (c.canceled) {
        t.phase = TouchPhase::Canceled;
        f->gone = true;
    } else if (c.released) {
        t.phase = TouchPhase::Ended;
        f->gone = true;
    } else {
        t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f->position = c.position;
    out.push_back(t);
}

}  // namespace arena
