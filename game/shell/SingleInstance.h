#pragma once

namespace arena {

// The single-live-instance rule of the game's managers: each manager class
// publishes itself as the live instance when its object is created (the last
// one created wins) and everybody else reaches it through Instance(). A
// manager that is destroyed withdraws itself if it is still the live one.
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
        instance_ = self;
        owner_ = this;
    }

private:
    static inline T* instance_ = nullptr;
    static inline const SingleInstance* owner_ = nullptr;
};

}  // namespace arena
