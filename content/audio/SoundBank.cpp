/*
 * Holds the game's sounds as clips whose lengths are known at once and whose contents are made
 * late. Each effect and each track's gain sits behind a deferred shared future, which runs on the
 * first thread that waits for it, be it the worker, a player of the sound or Deliver. Before
 * computing anything, the future looks in its slot of delivered_, where a result made elsewhere
 * may already lie. Sound numbers run through the effects first and then the tracks, and
 * delivered_, Make and Deliver all rely on that order.
 */
#include "content/audio/SoundBank.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <future>
#include <string>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicStream.h"
#include "content/audio/MusicTracks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace arena {
namespace {

// The samples of a clip, made when first waited for, on the thread that waits. Whatever
// happens they have the clip's full length: nobody waiting for a sound may wait for ever
// or read past its end, so a failure gives silence and one log line.
// A clip's samples may also arrive from elsewhere (Deliver) before anyone waits for them.
template <class Maker>
std::shared_future<AudioClip::Pcm> MadeOnFirstUse(std::string name, std::size_t samples,
                                                  Maker make,
                                                  std::shared_ptr<AudioClip::Pcm> delivered = nullptr) {
    // Deferred launch starts no thread: the lambda runs inside the first wait or get. Sharing the
    // future lets several holders read one result, and others that ask meanwhile block until it is
    // there.
    return std::async(std::launch::deferred,
                      [name = std::move(name), samples, make, delivered]() {
                          AudioClip::Pcm pcm;
                          // An empty slot or a delivery of the wrong length fails this test, and
                          // the sound is made here instead. Moving the samples out is fine because
                          // the lambda runs only once.
                          if (delivered != nullptr && delivered->size() == samples) {
                              return std::move(*delivered);
                          }
                          try {
                              pcm = AudioClip::ToPcm(make());
                          } catch (const std::exception& e) {
                              Log::Line("AUDIO: making " + name + " failed (" + e.what() +
                                        "); it stays silent");
                          }
                          // After an exception pcm is still empty, so this fills the whole length
                          // with zeros. It also trims or pads a maker's result to the length
                          // promised to the clip.
                          pcm.resize(samples, 0);
                          return pcm;
                      })
        .share();
}

// Copies the float's bytes unchanged into two samples; no scaling or rounding takes place, so
// GainOfPcm gets back exactly the same value.
AudioClip::Pcm GainAsPcm(float gain) {
    AudioClip::Pcm pcm(2);
    std::memcpy(pcm.data(), &gain, sizeof(gain));
    return pcm;
}

bool GainOfPcm(const AudioClip::Pcm& pcm, float& gain) {
    if (pcm.size() != 2) {
        return false;
    }
    std::memcpy(&gain, pcm.data(), sizeof(gain));
    // Rejects infinities, NaN, zero and negative values, any of which would ruin or mute a track
    // if used as its gain.
    return std::isfinite(gain) && gain > 0.0f;
}

// A track's level, measured when first waited for unless it was delivered first.
std::shared_future<float> GainOnFirstUse(const MusicStyle& style,
                                         std::shared_ptr<AudioClip::Pcm> delivered) {
    return std::async(std::launch::deferred,
                      [style, delivered]() {
                          float gain = 1.0f;
                          if (GainOfPcm(*delivered, gain)) {
                              return gain;
                          }
                          try {
                              return MusicComposer::Gain(style);
                          } catch (const std::exception& e) {
                              Log::Line("AUDIO: measuring " + style.name + " failed (" + e.what() +
                                        "); it plays at its plain level");
                          }
                          return gain;
                      })
        .share();
}

}  // namespace

SoundBank::SoundBank() {
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        const auto id = static_cast<SoundEffects::Id>(i);
        const std::size_t frames = SoundEffects::Frames(id);
        // One slot is pushed per sound, in step with effects_ here and with gains_ below, so a
        // sound's number is also its index in delivered_.
        delivered_.push_back(std::make_shared<AudioClip::Pcm>());
        effects_.push_back(AudioClip::CreateDeferred(
            SoundEffects::Name(id), frames, 1, SoundEffects::kSampleRate,
            MadeOnFirstUse(SoundEffects::Name(id), frames,
                           [id] { return SoundEffects::Synthesise(id); }, delivered_.back())));
    }
    std::size_t track = 0;
    for (const MusicStyle& style : MusicTracks::All()) {
        delivered_.push_back(std::make_shared<AudioClip::Pcm>());
        gains_.push_back(GainOnFirstUse(style, delivered_.back()));
        std::shared_future<float> gain = gains_.back();
        // The lambda holds its own copies of the style, the future and the track number, so
        // opening a stream does not touch the bank.
        music_.push_back(AudioClip::CreateStreamed(
            style.name, MusicComposer::LoopFrames(style), 2, MusicComposer::kSampleRate,
            [style, gain, track]() -> std::unique_ptr<AudioStream> {
                // Looked up each time a stream is opened, so a maker set after the bank was built
                // still counts. A null stream from it falls through to the local one.
                if (StreamMaker()) {
                    if (std::unique_ptr<AudioStream> elsewhere = StreamMaker()(track)) {
                        return elsewhere;
                    }
                }
                return std::make_unique<MusicStream>(style, gain);
            }));
        track++;
    }
}

SoundBank::~SoundBank() {
    // The flag must be set before the join, or the worker would go through every remaining sound
    // first. Joining here also ends its use of the members before they are destroyed.
    stop_.store(true);
    if (worker_.joinable()) {
        worker_.join();
    }
}

SoundBank& SoundBank::Shared() {
    static SoundBank bank;
    return bank;
}

void SoundBank::SetMaker(std::function<void(std::size_t sounds)> maker) {
    Maker() = std::move(maker);
}

void SoundBank::SetStreamMaker(std::function<std::unique_ptr<AudioStream>(std::size_t track)> maker) {
    StreamMaker() = std::move(maker);
}

std::function<std::unique_ptr<AudioStream>(std::size_t)>& SoundBank::StreamMaker() {
    static std::function<std::unique_ptr<AudioStream>(std::size_t)> maker;
    return maker;
}

std::function<void(std::size_t)>& SoundBank::Maker() {
    static std::function<void(std::size_t)> maker;
    return maker;
}

AudioClip::Pcm SoundBank::Make(std::size_t sound) {
    const auto effects = static_cast<std::size_t>(SoundEffects::kCount);
    if (sound < effects) {
        return AudioClip::ToPcm(SoundEffects::Synthesise(static_cast<SoundEffects::Id>(sound)));
    }
    // All returns a vector by value; binding it to a const reference keeps that temporary alive
    // until the function returns.
    const std::vector<MusicStyle>& styles = MusicTracks::All();
    // The subtraction cannot wrap, since smaller numbers returned above. With 7 effects, sound 8
    // is track 1.
    if (sound - effects >= styles.size()) {
        return {};
    }
    return GainAsPcm(MusicComposer::Gain(styles[sound - effects]));
}

const std::shared_ptr<const AudioClip>& SoundBank::Clip(std::size_t sound) const {
    return sound < effects_.size() ? effects_[sound] : music_[sound - effects_.size()];
}

void SoundBank::Deliver(std::size_t sound, AudioClip::Pcm pcm) {
    if (sound < effects_.size() && !effects_[sound]->IsReady()) {
        // Measured before the move below, which leaves pcm without its samples.
        const bool fits = pcm.size() == effects_[sound]->Frames() * static_cast<std::size_t>(effects_[sound]->Channels());
        *delivered_[sound] = std::move(pcm);
        if (fits) {
            effects_[sound]->Samples();  // takes the delivered samples, so the clip is ready
        }
    } else if (sound >= effects_.size() && sound < delivered_.size()) {
        const std::size_t track = sound - effects_.size();
        // Deferred means nobody has asked for this gain yet, so the lambda will still look in the
        // slot. Once it has started, a delivery would come too late.
        if (gains_[track].wait_for(std::chrono::seconds(0)) == std::future_status::deferred) {
            *delivered_[sound] = std::move(pcm);
        }
    }
}

void SoundBank::MakeInBackground(Sounds sounds) {
    const bool withMusic = sounds == Sounds::All;
    if (!Threads::kAvailable) {
        // Whoever can make them away from the frames gets them, effects first; what is
        // needed before it arrives is made when first needed.
        if (Maker() && (!asked_ || (withMusic && !musicAsked_))) {
            asked_ = true;
            musicAsked_ = musicAsked_ || withMusic;
            // The count covers sounds 0 up to the number passed. A later request that adds music
            // passes the full count again, effects included.
            Maker()(musicAsked_ ? delivered_.size() : effects_.size());
        }
        return;
    }
    // A thread that has finished stays joinable until it is joined, so this also recognises work
    // already done, not just work in progress.
    if (worker_.joinable() && (musicAsked_ || !withMusic)) {
        return;
    }
    if (worker_.joinable()) {
        worker_.join();  // the effects' worker: some milliseconds at most
    }
    // This cannot clear a flag that was set: reaching it with an earlier worker means withMusic is
    // true.
    musicAsked_ = withMusic;
    worker_ = std::thread(&SoundBank::MakeAll, this, withMusic);
}

// The stop flag is read between sounds, so shutting down waits for no more than the one in hand.
// Results are not kept here; waiting for them is what fills the shared futures.
void SoundBank::MakeAll(bool withMusic) {
    for (const auto& clip : effects_) {
        if (stop_.load()) {
            return;
        }
        clip->Samples();
    }
    if (!withMusic) {
        return;
    }
    for (const auto& gain : gains_) {
        if (stop_.load()) {
            return;
        }
        gain.get();
    }
}

std::shared_ptr<const AudioClip> SoundBank::Ui(int id) const {
    if (id == 0) {
        return Effect(SoundEffects::Id::SelectClick);
    }
    return id == 1 ? Effect(SoundEffects::Id::CloseClick) : nullptr;
}

// There is no range check, so id must be one of the real effects and not kCount.
const std::shared_ptr<const AudioClip>& SoundBank::Effect(SoundEffects::Id id) const {
    return effects_[static_cast<size_t>(id)];
}

bool SoundBank::Ready(Sounds sounds) const {
    for (const auto& clip : effects_) {
        if (!clip->IsReady()) {
            return false;
        }
    }
    if (sounds == Sounds::EffectsOnly) {
        return true;
    }
    for (const auto& gain : gains_) {
        // A zero wait only asks for the state. A deferred future answers "deferred" without
        // running, so polling never sets off a measurement on the caller's thread.
        if (gain.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
    }
    return true;
}

}  // namespace arena
