#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchSource.h"

namespace arena {

// Reads the touch source at the start of every frame and publishes the
// frame's touches through Input. Add it to the runtime before any system that
// reads touches (EventSystem). It owns its source.
class InputSystem : public EngineSystem {
public:
    // Room for ten fingers from the start: the first touch of a match must not allocate.
    InputSystem();
    explicit InputSystem(std::unique_ptr<TouchSource> source) : source_(std::move(source)) {}
    ~InputSystem() override;

    // Replaces the source (the old one is destroyed); returns the new one, still owned here.
    template <class T>
    T* SetSource(std::unique_ptr<T> source) {
        T* raw = source.get();
        source_ = std::move(source);
        return raw;
    }
    TouchSource* Source() const { return source_.get(); }

    void OnFrameBegin() override;

private:
    struct Finger {
        int fingerId = 0;
        glm::vec2 position{0.0f};
        glm::vec2 start{0.0f};
        bool endPending = false;  // went down and up between two polls: Ended comes next frame
        bool gone = false;        // Ended or Canceled was reported: leaves the list next frame
    };
    Finger* FindFinger(int fingerId);
    void Apply(const TouchContact& contact, std::vector<Touch>& out);

    std::unique_ptr<TouchSource> source_;
    std::vector<Finger> fingers_;
    std::vector<TouchContact> contacts_;
    std::vector<bool> reported_;
    std::vector<Touch> ordered_;  // the frame's touches in the fingers' order, swapped into Input
};

}  // namespace arena
