/*
 * Plays a MusicStyle as one running stream, mixing at most kBlock frames at a time. The first Read
 * or Mix calls Prepare, which writes the score, sorts its events by onset and builds the drums and
 * effects. MixBlock then works out the kick's press, adds the four parts and the drums, and runs
 * the sends through echo and reverb. All of these share frame_, the absolute frame where the block
 * begins, and Due turns score positions into absolute onsets. Read adds level and limiting; Mix
 * hands out the plain sum.
 */
#include "content/audio/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/audio/Dsp.h"
#include "content/audio/MusicComposer.h"
#include "platform/core/SwapRemove.h"

namespace arena {
namespace {

constexpr float kRate = static_cast<float>(MusicComposer::kSampleRate);
// By 0.4 s the fall in Press has reached exp(-0.4 / 0.09), about 0.012, so ending it there leaves
// hardly a step.
constexpr float kPressSeconds = 0.4f;  // how long a kick presses on the other instruments

}  // namespace

MusicStream::MusicStream(MusicStyle style, std::shared_future<float> gain, bool repeat)
    : style_(std::move(style)), gainSource_(std::move(gain)), repeat_(repeat) {}

MusicStream::~MusicStream() = default;

// The score has to be written first, because the echo time comes from its stepFrames. With
// echoSteps at 3 and 100 bpm a step is about 0.15 s, so the echo comes about 0.45 s later.
void MusicStream::Prepare() {
    prepared_ = true;
    score_ = MusicScore::Write(style_, MusicComposer::kSampleRate);
    drums_ = std::make_unique<DrumSynth>(style_.drums, MusicComposer::kSampleRate);
    echo_ = std::make_unique<EchoDelay>(
        MusicComposer::kSampleRate,
        static_cast<float>(style_.echoSteps * score_.stepFrames) / kRate, style_.echoFeedback);
    reverb_ = std::make_unique<Reverb>(MusicComposer::kSampleRate, style_.reverbRoom,
                                       style_.reverbDamp);
    const SynthPatch* patches[4] = {&style_.pad, &style_.bass, &style_.arp, &style_.lead};
    const std::vector<MusicScore::Note>* notes[4] = {&score_.pad, &score_.bass, &score_.arp,
                                                     &score_.lead};
    for (int i = 0; i < 4; ++i) {
        Part& part = parts_[i];
        // Points into style_, which stays in place because the stream can't be copied.
        part.patch = patches[i];
        // Each note keeps the seed of its place in the score, so every pass sounds the same.
        const std::uint32_t base = style_.seed * 31u + static_cast<std::uint32_t>(i + 1);
        // Sorts indices rather than the notes, so that k still names the note's place in the score
        // when its seed is made. Due stops at the first event that is not yet due, so the list
        // must be in time order.
        std::vector<std::size_t> order(notes[i]->size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return (*notes[i])[a].start < (*notes[i])[b].start;
        });
        for (std::size_t k : order) {
            part.notes.push_back((*notes[i])[k]);
            // With seed 101 the pad's base is 101 * 31 + 1 = 3132, and its note 2 gets 3132 +
            // 15838 = 18970. Overflow just wraps, as the type is unsigned.
            part.seeds.push_back(base + static_cast<std::uint32_t>(k) * 7919u);
        }
    }
    hits_ = score_.hits;
    std::stable_sort(hits_.begin(), hits_.end(),
                     [](const MusicScore::Hit& a, const MusicScore::Hit& b) {
                         return a.start < b.start;
                     });
    // Kicks get their own list and cursor because Press has to find them before Drums moves
    // nextHit_. Taken from the sorted hits, they are in time order too.
    for (const MusicScore::Hit& hit : hits_) {
        if (hit.drum == MusicScore::Drum::Kick) {
            kicks_.push_back(hit.start);
            kickVelocity_.push_back(hit.velocity);
        }
    }
    // Sized once for a full block, so MixBlock must never be asked for more than kBlock frames.
    // bus_ and mix_ hold left and right interleaved.
    bus_.resize(2 * kBlock);
    mix_.resize(2 * kBlock);
    duck_.resize(kBlock);
    reverbSend_.resize(kBlock);
    echoSend_.resize(kBlock);
    // With a loop of no length each pass would fall on the same frames, and the loops that call
    // Due would never end.
    if (score_.loopFrames == 0) {
        repeat_ = false;
    }
}

// Reports whether event next starts before end; if so, gives its absolute frame in at and moves
// the cursor on. With a loop of 1000 frames, a start of 250 on pass 2 is due at 2250. After the
// last event the cursor returns to 0 and pass goes up; without repeat it stays at count, so
// nothing more is due.
bool MusicStream::Due(std::size_t count, std::size_t& next, std::uint64_t& pass, double start,
                      std::uint64_t end, std::uint64_t& at) const {
    if (next >= count) {
        return false;
    }
    const auto onset = static_cast<std::uint64_t>(std::llround(start)) + pass * score_.loopFrames;
    if (onset >= end) {
        return false;
    }
    at = onset;
    if (++next == count && repeat_) {
        next = 0;
        pass++;
    }
    return true;
}

void MusicStream::Read(std::int16_t* out, std::size_t frames) {
    if (!prepared_) {
        // Waits here until the level is known; a stream given no future plays at 1.
        gain_ = gainSource_.valid() ? gainSource_.get() : 1.0f;
        Prepare();
    }
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlock);
        MixBlock(mix_.data(), n);
        for (std::size_t i = 0; i < 2 * n; ++i) {
            // Scaling down and back by 0.95 puts the limiter's 1.0 at 0.95, which is 31129 in 16
            // bits. The clamp keeps the conversion within range whatever comes in.
            const float s = 0.95f * Dsp::SoftLimit(mix_[i] * gain_ / 0.95f, 0.8f);
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        }
        out += 2 * n;
        frames -= n;
    }
}

// Moves the same position on as Read does, so frames taken here are not heard again there.
void MusicStream::Mix(float* out, std::size_t frames) {
    if (!prepared_) {
        Prepare();
    }
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlock);
        MixBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

// The order matters: duck_ must be ready before the parts are scaled, and the sends complete
// before the effects run. frame_ moves last, since each step reads it as the block's start.
void MusicStream::MixBlock(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::fill(reverbSend_.begin(), reverbSend_.begin() + static_cast<long>(frames), 0.0f);
    std::fill(echoSend_.begin(), echoSend_.begin() + static_cast<long>(frames), 0.0f);
    Press(frames);
    for (Part& part : parts_) {
        Play(part, frames);
        const SynthPatch& patch = *part.patch;
        for (std::size_t n = 0; n < frames; ++n) {
            // A patch with duck 0.35 under a press of 0.8 plays at 1 - 0.28 = 0.72.
            const float g = 1.0f - patch.duck * duck_[n];
            const float l = bus_[2 * n] * g;
            const float r = bus_[2 * n + 1] * g;
            out[2 * n] += l;
            out[2 * n + 1] += r;
            // The sends are taken after the dip, so echo and reverb duck with the instrument.
            const float mono = 0.5f * (l + r);
            reverbSend_[n] += mono * patch.reverb;
            echoSend_[n] += mono * patch.echo;
        }
    }
    // Added after the loop over the parts, so the kick never presses on the drums.
    Drums(out, frames);
    for (std::size_t n = 0; n < frames; ++n) {
        float el = 0.0f;
        float er = 0.0f;
        echo_->Process(echoSend_[n], el, er);
        out[2 * n] += el;
        out[2 * n + 1] += er;
        float rl = 0.0f;
        float rr = 0.0f;
        // Some of the echo goes into the reverb, so the echo has to be processed first.
        reverb_->Process(reverbSend_[n] + 0.25f * (el + er), rl, rr);
        out[2 * n] += style_.reverbReturn * rl;
        out[2 * n + 1] += style_.reverbReturn * rr;
    }
    frame_ += frames;
}

// The kick's press on the other instruments: a quick dip after each kick, back in about a
// quarter of a second.
void MusicStream::Press(std::size_t frames) {
    const std::uint64_t end = frame_ + frames;
    std::uint64_t at = 0;
    // Remembers which kick was asked about, because Due moves nextKick_ on. The range check in the
    // call is needed since the start is read before Due looks at the count.
    std::size_t index = nextKick_;
    while (Due(kicks_.size(), nextKick_, kickPass_, index < kicks_.size() ? kicks_[index] : 0.0,
               end, at)) {
        // Takes the rounded start away to leave the pass's first frame, then adds the exact one:
        // start 1000.4 in a second pass of 48000 frames gives 49000.4.
        const double loopStart = static_cast<double>(at) - std::llround(kicks_[index]);
        pressing_.emplace_back(kicks_[index] + loopStart, kickVelocity_[index]);
        index = nextKick_;
    }
    std::fill(duck_.begin(), duck_.begin() + static_cast<long>(frames), 0.0f);
    const auto length = static_cast<double>(kPressSeconds * kRate);
    for (const auto& [onset, velocity] : pressing_) {
        const double from = std::max(onset, static_cast<double>(frame_));
        const double to = std::min(onset + length, static_cast<double>(end));
        // Rounding up keeps t from going below zero.
        for (auto f = static_cast<std::uint64_t>(std::ceil(from)); static_cast<double>(f) < to;
             ++f) {
            const float t = static_cast<float>(static_cast<double>(f) - onset) / kRate;
            // Rises over 4 ms, then falls to about 0.37 of the velocity by 0.09 s.
            const float press = velocity * std::min(1.0f, t / 0.004f) * std::exp(-t / 0.09f);
            float& d = duck_[f - frame_];
            // Overlapping kicks take the stronger press instead of adding up.
            d = std::max(d, press);
        }
    }
    pressing_.erase(std::remove_if(pressing_.begin(), pressing_.end(),
                                   [&](const std::pair<double, float>& p) {
                                       return p.first + length <= static_cast<double>(end);
                                   }),
                    pressing_.end());
}

// Starts the part's notes due in this block and adds everything sounding into the bus.
void MusicStream::Play(Part& part, std::size_t frames) {
    // The four parts take turns with this bus, so each starts from silence.
    std::fill(bus_.begin(), bus_.begin() + static_cast<long>(2 * frames), 0.0f);
    const std::uint64_t end = frame_ + frames;
    std::uint64_t at = 0;
    std::size_t index = part.next;
    while (Due(part.notes.size(), part.next, part.pass,
               index < part.notes.size() ? part.notes[index].start : 0.0, end, at)) {
        part.sounding.push_back({MusicNote(*part.patch, part.notes[index], part.seeds[index],
                                           MusicComposer::kSampleRate),
                                 at});
        index = part.next;
    }
    for (std::size_t i = 0; i < part.sounding.size();) {
        Sounding& s = part.sounding[i];
        // A note due at 1100 in a block from 1024 starts 76 frames in; one begun earlier continues
        // from the block's first frame.
        const std::size_t offset = s.start > frame_ ? static_cast<std::size_t>(s.start - frame_) : 0;
        if (!s.note.Render(bus_.data() + 2 * offset, frames - offset)) {
            // The index stays, as another note may now be in this place.
            SwapRemove(part.sounding, i);
            continue;
        }
        ++i;
    }
}

// Starts from the hats' values, which the other drums replace. The start is left at 0 for Drums to
// fill in.
MusicStream::Hit MusicStream::HitOf(const MusicScore::Hit& hit) const {
    const MusicStyle::Drums& kit = style_.drums;
    float gain = kit.hatGain;
    float pan = 0.25f;
    float send = kit.reverb * 0.3f;
    switch (hit.drum) {
        case MusicScore::Drum::Kick:
            gain = kit.kickGain;
            pan = 0.0f;
            send = 0.0f;
            break;
        case MusicScore::Drum::Snare:
            gain = kit.snareGain;
            pan = 0.0f;
            send = kit.reverb;
            break;
        case MusicScore::Drum::Clap:
            gain = kit.clapGain;
            pan = -0.05f;
            send = kit.reverb;
            break;
        case MusicScore::Drum::Crash:
            gain = kit.crashGain;
            pan = -0.3f;
            send = kit.reverb;
            break;
        case MusicScore::Drum::Hat:
        case MusicScore::Drum::OpenHat:
            break;
    }
    // Equal-power panning: the centre gives 1 on both sides, and the hats' 0.25 gives about 0.79
    // left and 1.18 right.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    return {&drums_->Sample(hit.drum), 0, std::cos(angle) * 1.4142f * gain * hit.velocity,
            std::sin(angle) * 1.4142f * gain * hit.velocity, gain * hit.velocity * send};
}

void MusicStream::Drums(float* out, std::size_t frames) {
    const std::uint64_t end = frame_ + frames;
    std::uint64_t at = 0;
    std::size_t index = nextHit_;
    while (Due(hits_.size(), nextHit_, hitPass_, index < hits_.size() ? hits_[index].start : 0.0,
               end, at)) {
        Hit hit = HitOf(hits_[index]);
        hit.start = at;
        ringing_.push_back(hit);
        index = nextHit_;
    }
    for (std::size_t i = 0; i < ringing_.size();) {
        const Hit& hit = ringing_[i];
        const std::vector<float>& sample = *hit.sample;
        // A sample longer than the block carries on in the next, its place found from f -
        // hit.start.
        const std::uint64_t from = std::max(hit.start, frame_);
        const std::uint64_t to = std::min<std::uint64_t>(hit.start + sample.size(), end);
        for (std::uint64_t f = from; f < to; ++f) {
            const float x = sample[f - hit.start];
            out[2 * (f - frame_)] += x * hit.left;
            out[2 * (f - frame_) + 1] += x * hit.right;
            reverbSend_[f - frame_] += x * hit.send;
        }
        if (hit.start + sample.size() <= end) {
            SwapRemove(ringing_, i);
            continue;
        }
        ++i;
    }
}

}  // namespace arena
