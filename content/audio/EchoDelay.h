#pragma once

#include <cstddef>
#include <vector>

#include "content/audio/Svf.h"

namespace arena {

// A ping-pong echo: the input repeats alternately on the left and the right,
// each repeat quieter and darker than the last.
class EchoDelay {
public:
    EchoDelay(int sampleRate, float seconds, float feedback);

    // One mono sample in; the echoes (without the dry input) added to left and right.
    void Process(float in, float& left, float& right);

private:
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t at_ = 0;
    float feedback_;
    Svf darkenLeft_;
    Svf darkenRight_;
};

}  // namespace arena
