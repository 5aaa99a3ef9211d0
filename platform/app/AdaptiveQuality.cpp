#include "platform/app/AdaptiveQuality.h"

#include <algorithm>
#include <array>

namespace arena {
namespace {

constexpr std::array<AdaptiveQuality::Level, 5> kLadder = {{
    {0, 1.0},
    {1, 1.0},
    {1, 0.85},
    {1, 0.7},
    {1, 0.5},
}};

}  // namespace

bool AdaptiveQuality::AtLowest() const { return step_ + 1 >= static_cast<int>(kLadder.size()); }

AdaptiveQuality::Level AdaptiveQuality::Current() const { return kLadder[static_cast<size_t>(step_)]; }

void AdaptiveQuality::Restart() { window_.clear(); }

bool AdaptiveQuality::Observe(double intervalMs, double targetMs) {
    if (AtLowest() || !(intervalMs > 0.0) || !(targetMs > 0.0)) {
        return false;
    }
    window_.push_back(intervalMs);
    if (static_cast<int>(window_.size()) < kWindow) {
        return false;
    }
    auto middle = window_.begin() + static_cast<long>(window_.size() / 2);
    std::nth_element(window_.begin(), middle, window_.end());
    const bool slow = *middle > kSlowFactor * targetMs;
    window_.clear();
    if (!slow) {
        return false;
    }
    step_++;
    return true;
}

}  // namespace arena
