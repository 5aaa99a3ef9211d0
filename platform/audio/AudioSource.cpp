/*
 * Keeps a source's settings, play state and a short history of requests, and passes the actual
 * sounding to the AudioSystem. Play and PlayOneShot first go through CanPlay, then record the
 * request, then ask for a voice. Starting or preloading a sound registers the source on demand
 * through System(), whereas stopping and pausing use only a system already known, since an
 * unregistered source has no voices. Without a system, two flags stand in for the state of the
 * voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace arena {

AudioSource::~AudioSource() {
    // Also covers a source that played before it was ever awake, so never got OnDestroy.
    if (system_ != nullptr) {
        system_->Unregister(this);
    }
}

void AudioSource::Awake() {
    System();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as it would on any engine the game was designed on.
    if (system_ != nullptr) {
        system_->StopVoices(this);
    }
    // Both flags are cleared, so a source that is enabled again does not report the old clip as
    // playing or stay paused.
    detachedPlaying_ = false;
    paused_ = false;
}

void AudioSource::OnDestroy() {
    if (system_ != nullptr) {
        system_->Unregister(this);
    }
}

// Registers on first need, so a source can play before Awake has run. As long as no system is
// found, each call looks again. The pointer is not assigned here but read back after Register.
AudioSystem* AudioSource::System() {
    if (system_ == nullptr) {
        if (Runtime* rt = Runtime::Current(); rt != nullptr) {
            if (AudioSystem* system = rt->GetSystem<AudioSystem>(); system != nullptr) {
                system->Register(this);
            }
        }
    }
    return system_;
}

void AudioSource::Preload(const std::shared_ptr<const AudioClip>& clip) {
    if (AudioSystem* system = System(); system != nullptr) {
        system->Preload(clip);
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    // The lower bound keeps the speed above zero, so playback cannot stand still or run backwards.
    pitch_ = std::clamp(pitch, 0.05f, 8.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float distance) {
    // The two distances are not checked against each other here; AudioMix::Attenuation raises the
    // maximum to the minimum when they cross.
    minDistance_ = std::max(0.01f, distance);
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = std::max(0.01f, distance);
}

AudioMix::Emitter AudioSource::Emitter(float volumeScale) const {
    AudioMix::Emitter e;
    // The 2D part needs no position, and most sounds of the menus are fully 2D.
    if (spatialBlend_ > 0.0f && Owner() != nullptr) {
        e.position = Owner()->Position();
    }
    // A negative one-shot scale becomes silence here, though the history records the product as it
    // was asked for.
    e.volume = volume_ * std::max(0.0f, volumeScale);
    e.spatialBlend = spatialBlend_;
    e.minDistance = minDistance_;
    e.maxDistance = maxDistance_;
    e.ignoreListenerVolume = ignoreListenerVolume_;
    return e;
}

bool AudioSource::CanPlay(const std::shared_ptr<const AudioClip>& clip) {
    const char* problem = nullptr;
    // The clip is tested first, so a disabled source without a clip is reported as having no clip.
    if (clip == nullptr || clip->Frames() == 0) {
        problem = "has no clip to play";
    } else if (!IsActiveAndEnabled()) {
        problem = "is disabled and cannot play";
    }
    if (problem == nullptr) {
        return true;
    }
    // Every refusal enters the history, but only the first one of this source is logged, so a
    // sound requested each frame does not flood the log.
    Record(AudioSourceEvent::Kind::Refused, clip, volume_);
    if (!refusalLogged_) {
        refusalLogged_ = true;
        const std::string name = Owner() != nullptr ? Owner()->Name() : std::string("?");
        Log::Line("AUDIO: the source on \"" + name + "\" " + problem);
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay(clip_)) {
        return;
    }
    Record(AudioSourceEvent::Kind::Play, clip_, volume_);
    playCount_++;
    paused_ = false;
    detachedPlaying_ = true;
    if (AudioSystem* system = System(); system != nullptr) {
        // Unpausing comes before the new voice starts, so one-shots held by an earlier Pause
        // continue along with the clip.
        system->PauseVoices(this, false);
        system->StartVoice(this, clip_, false, 1.0f);
    }
}

// Leaves paused_ and detachedPlaying_ alone, so without an AudioSystem a one-shot counts as a play
// but does not make IsPlaying true.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay(clip)) {
        return;
    }
    // The clip must be recorded before it is moved into StartVoice.
    Record(AudioSourceEvent::Kind::PlayOneShot, clip, volume_ * volumeScale);
    playCount_++;
    if (AudioSystem* system = System(); system != nullptr) {
        system->StartVoice(this, std::move(clip), true, volumeScale);
    }
}

void AudioSource::Stop() {
    Record(AudioSourceEvent::Kind::Stop, nullptr, volume_);
    paused_ = false;
    detachedPlaying_ = false;
    if (system_ != nullptr) {
        system_->StopVoices(this);
    }
}

void AudioSource::Pause() {
    Record(AudioSourceEvent::Kind::Pause, nullptr, volume_);
    // detachedPlaying_ stays set, so without a system UnPause makes IsPlaying true again for a
    // clip that was playing.
    paused_ = true;
    if (system_ != nullptr) {
        system_->PauseVoices(this, true);
    }
}

void AudioSource::UnPause() {
    Record(AudioSourceEvent::Kind::UnPause, nullptr, volume_);
    paused_ = false;
    if (system_ != nullptr) {
        system_->PauseVoices(this, false);
    }
}

bool AudioSource::IsPlaying() const {
    if (system_ != nullptr) {
        return system_->Sounding(this);
    }
    return detachedPlaying_ && !paused_;
}

float AudioSource::PlaybackTime() const {
    // Only the voice started by Play has a position to report; a negative index means there is
    // none.
    if (system_ == nullptr || mainVoice_ < 0) {
        return 0.0f;
    }
    return system_->VoiceTime(mainVoice_);
}

float AudioSource::AudibleVolume() const {
    return AudioMix::Compute(Emitter(1.0f), AudioListener::CurrentEar()).gain;
}

std::vector<AudioSourceEvent> AudioSource::History() const {
    // After 20 operations count is 16 and i runs from 4 to 19, which reads slots 4 to 15 and then
    // 0 to 3, oldest first.
    const long count = std::min<long>(historyCount_, kHistorySize);
    std::vector<AudioSourceEvent> out;
    out.reserve(static_cast<size_t>(count));
    for (long i = historyCount_ - count; i < historyCount_; ++i) {
        out.push_back(history_[static_cast<size_t>(i % kHistorySize)]);
    }
    return out;
}

void AudioSource::Record(AudioSourceEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip,
                         float volume) {
    // The slot is reused once the history is full. Until then its clip pointer shares ownership,
    // so a recorded clip can outlive its playing.
    AudioSourceEvent& e = history_[static_cast<size_t>(historyCount_ % kHistorySize)];
    e.kind = kind;
    e.clip = clip;
    e.volume = volume;
    e.position = Owner() != nullptr ? Owner()->Position() : glm::vec3(0.0f);
    e.time = Time::Now();
    historyCount_++;
}

}  // namespace arena
