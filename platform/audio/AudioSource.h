#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioMix.h"
#include "platform/core/Component.h"

namespace arena {

class AudioClip;
class AudioSystem;

// One thing a source was asked to do, kept so tests can see what the game requested.
struct AudioSourceEvent {
    enum class Kind { Play, PlayOneShot, Stop, Pause, UnPause, Refused };
    Kind kind = Kind::Play;
    std::shared_ptr<const AudioClip> clip;  // the clip played (null for Stop, Pause, UnPause)
    float volume = 0.0f;                    // source volume times the one-shot scale, at the call
    glm::vec3 position{0.0f};               // the source's world position at the call
    double time = 0.0;                      // game time of the call
};

// A sound emitter on its object. Play runs the assigned clip (looping if
// asked); PlayOneShot layers extra sounds that do not interrupt it. The
// source shares ownership of its clips; the AudioSystem of the runtime gives
// it voices. With no AudioSystem the source still keeps its state and history.
class AudioSource : public Component {
public:
    static constexpr int kHistorySize = 16;

    AudioSource() = default;
    ~AudioSource() override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The clip Play uses; the source shares its ownership.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Settings; changes reach sounds already playing at the end of the frame.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float Volume() const { return volume_; }
    void SetPitch(float pitch);  // playback speed, clamped to [0.05, 8]
    float Pitch() const { return pitch_; }
    void SetSpatialBlend(float blend);  // 0 = 2D, 1 = 3D at the object's position
    float SpatialBlend() const { return spatialBlend_; }
    void SetMinDistance(float distance);  // full volume up to this distance
    float MinDistance() const { return minDistance_; }
    void SetMaxDistance(float distance);  // no further attenuation beyond this distance
    float MaxDistance() const { return maxDistance_; }
    // When set, the global listener volume does not apply (the music source).
    void SetIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }
    bool IgnoreListenerVolume() const { return ignoreListenerVolume_; }

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    // Plays clip once at volumeScale times the source volume, on top of whatever plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // The clip will be played here: the device gets it ahead of its first play (AudioSystem::Preload).
    void Preload(const std::shared_ptr<const AudioClip>& clip);
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Holds everything this source plays; UnPause continues it.
    void Pause();
    void UnPause();
    // True while the clip or a one-shot is sounding (false while paused).
    bool IsPlaying() const;
    // Seconds into the clip started by Play (0 when it is not playing).
    float PlaybackTime() const;
    // The gain a sound of this source reaches the listener with now (volume, distance, listener
    // volume).
    float AudibleVolume() const;

    // The last kHistorySize operations, oldest first, and how many there were in all.
    std::vector<AudioSourceEvent> History() const;
    long HistoryCount() const { return historyCount_; }
    // Play and PlayOneShot calls that started a sound.
    long PlayCount() const { return playCount_; }

private:
    friend class AudioSystem;

    AudioSystem* System();
    AudioMix::Emitter Emitter(float volumeScale) const;
    bool CanPlay(const std::shared_ptr<const AudioClip>& clip);
    void Record(AudioSourceEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip,
                float volume);

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool ignoreListenerVolume_ = false;

    // Voices the AudioSystem lent this source; it keeps these up to date.
    AudioSystem* system_ = nullptr;
    int registryIndex_ = -1;
    int mainVoice_ = -1;
    int oneShotVoices_ = 0;
    bool paused_ = false;
    bool detachedPlaying_ = false;  // Play state when the runtime has no AudioSystem
    bool refusalLogged_ = false;

    std::array<AudioSourceEvent, kHistorySize> history_{};
    long historyCount_ = 0;
    long playCount_ = 0;
};

}  // namespace arena
