#include "content/audio/EchoDelay.h"

#include <algorithm>

namespace arena {

EchoDelay::EchoDelay(int sampleRate, float seconds, float feedback)
    : left_(static_cast<size_t>(std::max(1.0f, seconds * static_cast<float>(sampleRate))), 0.0f),
      right_(left_.size(), 0.0f),
      feedback_(std::clamp(feedback, 0.0f, 0.9f)),
      darkenLeft_(3500.0f, 0.0f, static_cast<float>(sampleRate)),
      darkenRight_(3500.0f, 0.0f, static_cast<float>(sampleRate)) {}

void EchoDelay::Process(float in, float& left, float& right) {
    const float outLeft = left_[at_];
    const float outRight = right_[at_];
    // The left line takes the input and the right's repeats; the right takes the left's.
    left_[at_] = in + feedback_ * darkenLeft_.Low(outRight);
    right_[at_] = feedback_ * darkenRight_.Low(outLeft);
    if (++at_ == left_.size()) {
        at_ = 0;
    }
    left += outLeft;
    right += outRight;
}

}  // namespace arena
