#pragma once

#include <cstddef>
#include <cstdint>

#include "content/audio/MusicScore.h"
#include "content/audio/Svf.h"
#include "content/audio/SynthPatch.h"

namespace arena {

// One note of an instrument as it sounds: its oscillators, filter and
// envelope from the onset to the end of its release, rendered a stretch at a
// time, so a note may ring on across any number of the music's chunks.
class MusicNote {
public:
    static constexpr int kMaxUnison = 8;

    // The patch must outlive the note; seed scatters a unison stack's phases.
    MusicNote(const SynthPatch& patch, const MusicScore::Note& note, std::uint32_t seed,
              int sampleRate);

    // Adds the next frames of the note into bus (interleaved stereo); false once it has ended.
    bool Render(float* bus, std::size_t frames);
    // Frames left until the end of the release.
    std::size_t Left() const { return count_ - done_; }

private:
    float NextEnvelope();
    float Oscillate(int k, float phase, float dt);

    const SynthPatch* p_;
    float rate_;
    std::size_t count_ = 0;
    std::size_t done_ = 0;
    float hz_ = 0.0f;
    int voices_ = 1;
    float phase_[kMaxUnison] = {};
    float modPhase_[kMaxUnison] = {};
    float ratio_[kMaxUnison] = {};
    float gainL_[kMaxUnison] = {};
    float gainR_[kMaxUnison] = {};
    float track_ = 1.0f;
    float amp_ = 0.0f;
    Svf left_;
    Svf right_;
    float subPhase_ = 0.0f;
    float hzNow_ = 0.0f;
    float index_ = 0.0f;
    // The envelope: attack, decay to the sustain level while held, then a release to exactly 0.
    float attackFrames_ = 0.0f;
    float gateFrames_ = 0.0f;
    float releaseFrames_ = 0.0f;
    float fall_ = 0.0f;
    float atGate_ = 0.0f;
    float above_ = 1.0f;  // share of the way from the sustain level up to the peak
};

}  // namespace arena
