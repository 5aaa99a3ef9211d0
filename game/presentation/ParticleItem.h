#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class GameObject;
class ParticleSystem;

// One ready-made effect: plays as authored, or tinted in a skin's colours.
// Its child effects are scene data; which ones exist decides the layout: with
// a third child it is the four-child layout (the size-up effect), with only a
// first (and second) child the two-child layout (the fall burst). The handles
// point at systems of the effect's own tree, which the object owns.
class ParticleItem : public Component {
public:
    GameObject* thisTransform = nullptr;
    ParticleSystem* prt = nullptr;
    ParticleSystem* prt_ch1 = nullptr;  // scene data
    ParticleSystem* prt_ch2 = nullptr;  // scene data
    ParticleSystem* prt_ch3 = nullptr;  // scene data
    ParticleSystem* prt_ch4 = nullptr;  // scene data
    ParticleSystem* prt_main = nullptr;    // start colour handles
    ParticleSystem* prt_main1 = nullptr;
    ParticleSystem* prt_color = nullptr;   // colour-over-lifetime handles
    ParticleSystem* prt_color1 = nullptr;
    ParticleSystem* prt_color2 = nullptr;

    void Awake() override;

    // Write-only property: moves the effect's object to a world position.
    void Position(const glm::vec3& worldPosition);
    // Plays the effect (and its children) as authored.
    void Play();
    // Tints with skin colorID's gradients the way a fall burst takes them, then plays.
    void Play(int32_t colorID);
    // Tints with skin colorID's colour and gradients the way the size-up effect takes them, then plays.
    void PlaySizeUp(int32_t colorID);
};

}  // namespace arena
