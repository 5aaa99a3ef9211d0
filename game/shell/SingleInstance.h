#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/ProgrammerError.h"
#include "platform/core/Runtime.h"

namespace arena {

// The single-live-instance rule of the game's managers: each manager class
// publishes itself as the live instance when its object is created and
// everybody else reaches it through Instance(). A second one published while
// the first still lives is a slip of the scene's builder (two managers would
// each believe they run the match): debug and sanitizer builds stop there, a
// release build says so and the newer one takes over. A manager that is
// destroyed withdraws itself if it is still the live one. The slot is the
// current run's, so a run made inside another has managers of its own and
// hands the outer run its managers back. Main thread only.
template <class T>
class SingleInstance {
public:
    static T* Instance() { return Slot().instance; }

protected:
    SingleInstance() = default;
    ~SingleInstance() {
        LiveSlot& slot = Slot();
        if (slot.owner == this) {
            slot = LiveSlot{};
        }
    }
    // Called first thing in Awake, before the manager gathers its parts.
    void PublishInstance(T* self) {
        LiveSlot& slot = Slot();
        if (slot.instance != nullptr && slot.instance != self) {
            ProgrammerError(std::string("SINGLE INSTANCE a second ") + typeid(T).name() +
                            " was published while the first lives");
        }
        slot.instance = self;
        slot.owner = this;
    }

private:
    struct LiveSlot {
        T* instance = nullptr;
        const SingleInstance* owner = nullptr;
    };
    static LiveSlot& Slot() { return Runtime::CurrentState().Get<LiveSlot>(); }
};

}  // namespace arena
