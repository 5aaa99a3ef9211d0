#pragma once

#include <vector>

namespace arena {

// Loudness measures and fixes for synthesised sounds, so that every effect
// reaches the player at the same level whatever its length or shape.
class SoundLevel {
public:
    // The RMS of the loudest window of the given length (interleaved channels pooled):
    // how loud a short sound feels, independent of how long its tail is.
    static float LoudestWindowRms(const std::vector<float>& samples, int channels, int sampleRate,
                                  float windowSeconds = 0.05f);
    // The RMS of all samples.
    static float Rms(const std::vector<float>& samples);
    // The largest absolute sample.
    static float Peak(const std::vector<float>& samples);
    // Scales the sound so its loudest window has targetRms, then bends any sample above
    // the ceiling's knee down so that none exceeds ceiling.
    static void Normalise(std::vector<float>& samples, int channels, int sampleRate,
                          float targetRms, float ceiling = 0.9f);
    // Linear fades at both ends, so a sound starts and stops without a click.
    static void FadeEdges(std::vector<float>& samples, int channels, int sampleRate,
                          float inSeconds, float outSeconds);
};

}  // namespace arena
