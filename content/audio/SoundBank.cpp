#include "content/audio/SoundBank.h"

#include <exception>
#include <string>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicTracks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace arena {
namespace {

// Runs one maker, and whatever happens hands the waiting clip its full length:
// a player waiting for a sound must never wait for ever, nor read past its end.
template <class Maker>
void Deliver(std::promise<AudioClip::Pcm>& promise, std::size_t samples, bool skip, const std::string& name,
             Maker make) {
    AudioClip::Pcm pcm;
    if (!skip) {
        try {
            pcm = AudioClip::ToPcm(make());
        } catch (const std::exception& e) {
            Log::Line("AUDIO: making " + name + " failed (" + e.what() + "); it stays silent");
        }
    }
    pcm.resize(samples, 0);
    promise.set_value(std::move(pcm));
}

}  // namespace

SoundBank::SoundBank() {
    Promises effects(SoundEffects::kCount);
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        const auto id = static_cast<SoundEffects::Id>(i);
        effects_.push_back(AudioClip::CreateDeferred(SoundEffects::Name(id), SoundEffects::Frames(id), 1,
                                                     SoundEffects::kSampleRate, effects[static_cast<size_t>(i)].get_future().share()));
    }
    Promises tracks;
    for (const MusicStyle& style : MusicTracks::All()) {
        tracks.emplace_back();
        music_.push_back(AudioClip::CreateDeferred(style.name, MusicComposer::LoopFrames(style), 2,
                                                   MusicComposer::kSampleRate, tracks.back().get_future().share()));
    }
    worker_ = std::thread(&SoundBank::Make, this, std::move(effects), std::move(tracks));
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

std::shared_ptr<const AudioClip> SoundBank::Ui(int id) const {
    if (id == 0) {
        return Effect(SoundEffects::Id::SelectClick);
    }
    return id == 1 ? Effect(SoundEffects::Id::CloseClick) : nullptr;
}

const std::shared_ptr<const AudioClip>& SoundBank::Effect(SoundEffects::Id id) const {
    return effects_[static_cast<size_t>(id)];
}

void SoundBank::Make(Promises effects, Promises tracks) {
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        const auto id = static_cast<SoundEffects::Id>(i);
        Deliver(effects[static_cast<size_t>(i)], SoundEffects::Frames(id), stop_.load(), SoundEffects::Name(id),
                [id] { return SoundEffects::Synthesise(id); });
        made_.fetch_add(1);
    }
    const std::vector<MusicStyle> styles = MusicTracks::All();
    for (size_t i = 0; i < tracks.size(); ++i) {
        Deliver(tracks[i], MusicComposer::LoopFrames(styles[i]) * 2, stop_.load(), styles[i].name,
                [&style = styles[i]] { return MusicComposer::Render(style); });
        made_.fetch_add(1);
    }
}

}  // namespace arena
