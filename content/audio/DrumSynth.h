#pragma once

#include <vector>

#include "content/audio/MusicScore.h"
#include "content/audio/MusicStyle.h"

namespace arena {

// The drum kit of one track, synthesised once as one-shot samples (mono, peak
// 1) that the composer places on the beat: a pitch-swept kick, a snare and a
// clap of filtered noise, metallic hats and a crash.
class DrumSynth {
public:
    DrumSynth(const MusicStyle::Drums& kit, int sampleRate);

    // The sample of a drum.
    const std::vector<float>& Sample(MusicScore::Drum drum) const;

private:
    std::vector<float> MakeKick() const;
    std::vector<float> MakeSnare() const;
    std::vector<float> MakeClap() const;
    std::vector<float> MakeMetal(float seconds, float decay, float highPass, unsigned seed) const;

    MusicStyle::Drums kit_;
    float rate_;
    std::vector<float> samples_[6];
};

}  // namespace arena
