/*
 * Works out the gain of a track from its loudness as a seamless loop. Gain pulls the track through
 * a MusicStream in blocks and treats each frame by its position: the opening is buffered, the
 * middle is summed at once, and the ringing past the end is added to the buffered opening, which
 * is summed last.
 */
#include "content/audio/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "content/audio/MusicScore.h"
#include "content/audio/MusicStream.h"

namespace arena {

std::size_t MusicComposer::LoopFrames(const MusicStyle& style) {
    return MusicScore::LoopFrames(style, kSampleRate);
}

float MusicComposer::Gain(const MusicStyle& style) {
    const std::size_t loop = LoopFrames(style);
    if (loop == 0) {
        return 1.0f;
    }
    std::promise<float> unity;
    unity.set_value(1.0f);
    MusicStream once(style, unity.get_future().share(), false);
    const auto tail = static_cast<std::size_t>(kTailSeconds * static_cast<float>(kSampleRate));
    const std::size_t fade = std::min(tail, static_cast<std::size_t>(0.5f * kSampleRate));
    // The loop's start is held until the ringing past its end has been laid over it.
    std::vector<float> head(2 * std::min(tail, loop), 0.0f);
    const std::size_t headFrames = head.size() / 2;
    std::vector<float> block(2 * 4096);
    double sum = 0.0;
    for (std::size_t at = 0; at < loop + tail;) {
        const std::size_t n = std::min<std::size_t>(4096, loop + tail - at);
        once.Mix(block.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t f = at + i;
            const float l = block[2 * i];
            const float r = block[2 * i + 1];
            if (f < headFrames) {
                head[2 * f] += l;
                head[2 * f + 1] += r;
            } else if (f < loop) {
                // Nothing overlaps the middle, so it can be squared at once. The opening has to
                // wait, because overlapping samples add before squaring: 0.3 and 0.3 give 0.36,
                // not 0.18.
                sum += static_cast<double>(l) * l + static_cast<double>(r) * r;
            } else if (f - loop < headFrames) {
                const std::size_t j = f - loop;
                // What is left at the very end of the counted ringing fades out.
                const float g = j >= tail - fade ? static_cast<float>(tail - j) /
                                                       static_cast<float>(fade)
                                                 : 1.0f;
                head[2 * j] += g * l;
                head[2 * j + 1] += g * r;
            }
        }
        at += n;
    }
    for (float s : head) {
        sum += static_cast<double>(s) * s;
    }
    // The ringing adds energy but no length, so only the loop's own samples in both channels
    // count. An RMS of 0.26 gives a gain of 0.5.
    const double rms = std::sqrt(sum / static_cast<double>(2 * loop));
    return rms > 1e-9 ? static_cast<float>(kTargetRms / rms) : 1.0f;
}

}  // namespace arena
