#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "content/audio/DrumSynth.h"
#include "content/audio/EchoDelay.h"
#include "content/audio/MusicNote.h"
#include "content/audio/MusicScore.h"
#include "content/audio/MusicStyle.h"
#include "content/audio/Reverb.h"
#include "platform/audio/AudioStream.h"

namespace arena {

// A MusicStyle's score played on synthesised instruments as an endless
// stereo stream, made a stretch at a time as it is heard: each instrument's
// sounding notes, the drums, the kick's press on the rest, then the echo and
// the room. The score starts again on the bar line that ends the loop while
// everything still ringing rings on into it, so the loop point is as seamless
// as any other bar line. Only the notes sounding now and the effects' delay
// lines are held, never the track. The score, drums and effects are set up
// by the first Read, on whichever thread plays the stream.
class MusicStream : public AudioStream {
public:
    // gain scales the mix to the track's level (MusicComposer::Gain), read when first needed.
    // repeat false plays the score once and lets it ring out (how the level is measured).
    MusicStream(MusicStyle style, std::shared_future<float> gain, bool repeat = true);
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;
    ~MusicStream() override;

    // The next frames at the track's level, limited, as 16-bit stereo.
    void Read(std::int16_t* out, std::size_t frames) override;
    // The next frames of the plain mix, before level and limiter, interleaved stereo floats.
    void Mix(float* out, std::size_t frames);

private:
    static constexpr std::size_t kBlock = 512;

    struct Sounding {
        MusicNote note;
        std::uint64_t start;  // absolute frame of the onset
    };
    // One instrument: its notes in time order, the next to start, and those sounding.
    struct Part {
        const SynthPatch* patch = nullptr;
        std::vector<MusicScore::Note> notes;
        std::vector<std::uint32_t> seeds;
        std::size_t next = 0;
        std::uint64_t pass = 0;
        std::vector<Sounding> sounding;
    };
    struct Hit {
        const std::vector<float>* sample;
        std::uint64_t start;
        float left, right, send;
    };

    void Prepare();
    void MixBlock(float* out, std::size_t frames);
    void Press(std::size_t frames);
    void Play(Part& part, std::size_t frames);
    void Drums(float* out, std::size_t frames);
    Hit HitOf(const MusicScore::Hit& hit) const;
    // The next event of a list cycling once per loop (or never again without repeat).
    bool Due(std::size_t count, std::size_t& next, std::uint64_t& pass, double start,
             std::uint64_t end, std::uint64_t& at) const;

    MusicStyle style_;
    std::shared_future<float> gainSource_;
    bool repeat_;
    bool prepared_ = false;
    float gain_ = 1.0f;
    std::uint64_t frame_ = 0;  // frames mixed so far
    MusicScore score_;
    std::unique_ptr<DrumSynth> drums_;
    std::unique_ptr<EchoDelay> echo_;
    std::unique_ptr<Reverb> reverb_;
    Part parts_[4];
    std::vector<MusicScore::Hit> hits_;  // in time order
    std::size_t nextHit_ = 0;
    std::uint64_t hitPass_ = 0;
    std::vector<Hit> ringing_;
    std::vector<double> kicks_;  // onsets in the loop, in time order
    std::size_t nextKick_ = 0;
    std::uint64_t kickPass_ = 0;
    std::vector<std::pair<double, float>> pressing_;  // absolute onset and velocity
    std::vector<float> kickVelocity_;
    std::vector<float> bus_, duck_, reverbSend_, echoSend_, mix_;
};

}  // namespace arena
