#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace arena {

// A list of callbacks a widget calls when something happens (a click, a new
// value). Listeners are called in the order they were added; one added or
// removed during a call takes effect from the next call.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; returns a handle for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.emplace_back(nextHandle_, std::move(listener));
        return nextHandle_++;
    }
    void RemoveListener(int handle) {
        for (size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].first == handle) {
                listeners_.erase(listeners_.begin() + static_cast<long>(i));
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) {
            entry.second(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextHandle_ = 1;
};

}  // namespace arena
