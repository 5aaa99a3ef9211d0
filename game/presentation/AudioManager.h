#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class AudioClip;
class AudioSource;

// All sound effects: interface clicks and the power-up through one flat
// source, arena sounds through a fixed pool of positional sources used in
// turn, each moved to where its event happened. The sources are scene objects;
// the clips are shared with the sound bank.
class AudioManager : public Component, public SingleInstance<AudioManager> {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;

    AudioSource* sound = nullptr;        // scene data: interface sounds and the power-up
    std::vector<AudioSource*> sounds;    // scene data: the positional pool; its length is the pool size
    int32_t soundID = 0;                 // the pool source of the next arena sound
    std::vector<ClipPtr> UIClip;         // scene data: 0 select, 1 close
    ClipPtr GemClip;                     // scene data
    ClipPtr BoomClip;                    // scene data
    ClipPtr MagnetClip;                  // scene data
    ClipPtr PowerUpClip;                 // scene data
    ClipPtr BlockRestClip;               // scene data

    void Awake() override;
    // Every clip goes to the sound device ahead of its first play, so no sound's upload costs a frame.
    void Start() override;

    // Interface sound id (0 select, 1 close) once on the flat source; other ids are logged and ignored.
    void PlayUI(int32_t id);
    // The human player grew.
    void PowerUp();
    void PlayGemSound(const glm::vec3& pos);
    void PlayMagnetSound(const glm::vec3& pos);
    void PlayBoomSound(const glm::vec3& pos);
    void PlayBlockRestSound(const glm::vec3& pos);
    // Advances soundID round the pool.
    void IncreaseSndID();
    // Global sound volume 1 or 0; the music ignores it.
    void setSound(bool value);

private:
    void PlayArena(const ClipPtr& clip, const glm::vec3& pos);
};

}  // namespace arena
