#pragma once

#include <string>
#include <typeinfo>

#include "platform/core/ProgrammerError.h"

namespace arena {

// The single-live-instance rule of the game's managers: each manager class
// publishes itself as the live instance when its object is created and
// everybody else reaches it through Instance(). A second one published while
// the first still lives is a slip of the scene's builder (two managers would
// each believe they run the match): debug and sanitizer builds stop there, a
// release build says so and the newer one takes over. A manager that is
// destroyed withdraws itself if it is still the live one.
template <class T>
class SingleInstance {
public:
    static T* Instance() { return instance_; }

protected:
    SingleInstance() = default;
    ~SingleInstance() {
        if (owner_ == this) {
            instance_ = nullptr;
            owner_ = nullptr;
        }
    }
    // Called first thing in Awake, before the manager gathers its parts.
    void PublishInstance(T* self) {
        if (instance_ != nullptr && instance_ != self) {
            ProgrammerError(std::string("SINGLE INSTANCE a second ") + typeid(T).name() +
                            " was published while the first lives");
        }
        instance_ = self;
        owner_ = this;
    }

private:
    static inline T* instance_ = nullptr;
    static inline const SingleInstance* owner_ = nullptr;
};

}  // namespace arena
