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

void AdaptiveQuality::StartAt(int step) {
    step_ = std::clamp(step, 0, static_cast<int>(kLadder.size()) - 1);
    stepMedian_ = 0.0;
    window_.clear();
}

bool AdaptiveQuality::Observe(double intervalMs, double targetMs) {
    if (settled_ || !(intervalMs > 0.0) || !(targetMs > 0.0) || (AtLowest() && stepMedian_ == 0.0)) {
        return false;
    }
    window_.push_back(intervalMs);
    if (static_cast<int>(window_.size()) < kWindow) {
        return false;
    }
    auto middle = window_.begin() + static_cast<long>(window_.size() / 2);
    std::nth_element(window_.begin(), middle, window_.end());
    const double median = *middle;
    window_.clear();
    // A step that did not make frames come sooner costs picture for nothing (what holds the
    // frames back is not the picture's size): it is taken back, and the level stays.
    if (stepMedian_ > 0.0 && median > kGainFactor * stepMedian_) {
        step_--;
        settled_ = true;
        return true;
    }
    stepMedian_ = 0.0;
    if (median <= kSlowFactor * targetMs || AtLowest()) {
        return false;
    }
    stepMedian_ = median;
    step_++;
    return true;
}

}  // namespace arena
