#include "content/audio/SoundBank.h"

#include <exception>
#include <future>
#include <string>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicTracks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace arena {
namespace {

// The samples of a clip, made when first waited for, on the thread that waits. Whatever
// happens they have the clip's full length: nobody waiting for a sound may wait for ever
// or read past its end, so a failure gives silence and one log line.
template <class Maker>
std::shared_future<AudioClip::Pcm> MadeOnFirstUse(std::string name, std::size_t samples,
                                                  Maker make) {
    return std::async(std::launch::deferred,
                      [name = std::move(name), samples, make]() {
                          AudioClip::Pcm pcm;
                          try {
                              pcm = AudioClip::ToPcm(make());
                          } catch (const std::exception& e) {
                              Log::Line("AUDIO: making " + name + " failed (" + e.what() +
                                        "); it stays silent");
                          }
                          pcm.resize(samples, 0);
                          return pcm;
                      })
        .share();
}

}  // namespace

SoundBank::SoundBank() {
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        const auto id = static_cast<SoundEffects::Id>(i);
        const std::size_t frames = SoundEffects::Frames(id);
        effects_.push_back(AudioClip::CreateDeferred(
            SoundEffects::Name(id), frames, 1, SoundEffects::kSampleRate,
            MadeOnFirstUse(SoundEffects::Name(id), frames,
                           [id] { return SoundEffects::Synthesise(id); })));
    }
    for (const MusicStyle& style : MusicTracks::All()) {
        const std::size_t frames = MusicComposer::LoopFrames(style);
        music_.push_back(AudioClip::CreateDeferred(
            style.name, frames, 2, MusicComposer::kSampleRate,
            MadeOnFirstUse(style.name, 2 * frames,
                           [style] { return MusicComposer::Render(style); })));
    }
}

SoundBank::~SoundBank() {
    stop_.store(true);
    if (worker_.joinable()) {
        worker_.join();
    }
}

SoundBank& SoundBank::Shared() {
    static SoundBank bank;
    return bank;
}

void SoundBank::MakeInBackground() {
    if (!Threads::kAvailable) {
        return;  // each sound is made when first needed
    }
    if (!worker_.joinable()) {
        worker_ = std::thread(&SoundBank::MakeAll, this);
    }
}

void SoundBank::MakeAll() {
    for (const auto& clip : effects_) {
        if (stop_.load()) {
            return;
        }
        clip->Samples();
    }
    for (const auto& clip : music_) {
        if (stop_.load()) {
            return;
        }
        clip->Samples();
    }
}

std::shared_ptr<const AudioClip> SoundBank::Ui(int id) const {
    if (id == 0) {
        return Effect(SoundEffects::Id::SelectClick);
    }
    return id == 1 ? Effect(SoundEffects::Id::CloseClick) : nullptr;
}

const std::shared_ptr<const AudioClip>& SoundBank::Effect(SoundEffects::Id id) const {
    return effects_[static_cast<size_t>(id)];
}

bool SoundBank::Ready() const {
    for (const auto& clip : effects_) {
        if (!clip->IsReady()) {
            return false;
        }
    }
    for (const auto& clip : music_) {
        if (!clip->IsReady()) {
            return false;
        }
    }
    return true;
}

}  // namespace arena
