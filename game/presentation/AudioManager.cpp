/*
 * Plays interface clips on one flat source and arena clips on a pool of positional sources taken
 * in turn. The arena methods differ only in their clip and share PlayArena, which moves the source
 * at soundID, plays there and passes the turn on. A source is therefore moved again only after the
 * rest of the pool has had its turn.
 */
#include "game/presentation/AudioManager.h"

#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"

namespace arena {

void AudioManager::Awake() {
    PublishInstance(this);
    if (sounds.empty()) {
        Log::Line("AudioManager: no positional sources; arena sounds stay silent");
    }
}

void AudioManager::Start() {
    if (sound == nullptr) {
        return;
    }
    for (const ClipPtr& clip : UIClip) {
        sound->Preload(clip);
    }
    for (const ClipPtr& clip : {GemClip, BoomClip, MagnetClip, PowerUpClip, BlockRestClip}) {
        sound->Preload(clip);
    }
}

void AudioManager::PlayUI(int32_t id) {
    // The range is tested before the slot is read; an empty slot is reported like an unknown id.
    if (id < 0 || id >= static_cast<int32_t>(UIClip.size()) || UIClip[static_cast<size_t>(id)] == nullptr) {
        ProgrammerError("AudioManager: no interface sound " + std::to_string(id));
        return;
    }
    if (sound != nullptr) {
        sound->PlayOneShot(UIClip[static_cast<size_t>(id)]);
    }
}

void AudioManager::PowerUp() {
    if (sound != nullptr && PowerUpClip != nullptr) {
        sound->PlayOneShot(PowerUpClip);
    }
}

void AudioManager::PlayGemSound(const glm::vec3& pos) {
    PlayArena(GemClip, pos);
}

void AudioManager::PlayMagnetSound(const glm::vec3& pos) {
    PlayArena(MagnetClip, pos);
}

void AudioManager::PlayBoomSound(const glm::vec3& pos) {
    PlayArena(BoomClip, pos);
}

void AudioManager::PlayBlockRestSound(const glm::vec3& pos) {
    PlayArena(BlockRestClip, pos);
}

void AudioManager::PlayArena(const ClipPtr& clip, const glm::vec3& pos) {
    if (sounds.empty()) {
        return;
    }
    AudioSource* source = sounds[static_cast<size_t>(soundID)];
    if (source != nullptr) {
        source->Owner()->SetPosition(pos);
        if (clip != nullptr) {
            source->PlayOneShot(clip);
        }
    }
    // The turn passes even when the source or clip is null, so an empty slot costs only its own
    // sound.
    IncreaseSndID();
}

void AudioManager::IncreaseSndID() {
    soundID++;
    // With four sources soundID runs 0, 1, 2, 3, 0, which keeps it a valid index for PlayArena.
    if (soundID >= static_cast<int32_t>(sounds.size())) {
        soundID = 0;
    }
}

void AudioManager::setSound(bool value) {
    // Mutes by volume alone, so the play calls still run and the pool still turns while sound is
    // off.
    AudioListener::SetVolume(value ? 1.0f : 0.0f);
}

}  // namespace arena
