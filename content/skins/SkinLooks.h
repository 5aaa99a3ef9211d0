#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/particles/Gradient.h"
#include "platform/particles/ParticleEffect.h"

namespace arena {

// The colours of the 25 skins as the designer set them in assets/skins/skins.json:
// the main colour, the colours of the model's parts, the trail's sprite and the
// effect gradients. A skin the file does not describe well gets a colour of its
// own from a hue wheel (one log line), so the table always holds 25 entries.
struct SkinLook {
    std::string name;
    glm::vec4 color{1.0f};   // main colour: labels, leaderboard rows, name field
    glm::vec4 body{1.0f};    // the model's largest part
    glm::vec4 accent{1.0f};  // ears, belly, fins, visor...
    glm::vec4 detail{0.1f, 0.1f, 0.1f, 1.0f};  // small marks: pupils, pips, stems
    ParticleSprite trail = ParticleSprite::SoftDot;
    std::vector<Gradient> gradients;  // at least two

    static constexpr int kCount = 25;
    static constexpr const char* kFile = "skins/skins.json";
    static std::vector<SkinLook> Load(const char* relative = kFile);
    // The look a skin gets when its entry is missing or broken.
    static SkinLook Fallback(int skin);
    // A gradient through colours spread evenly over a particle's life, fading out at its end.
    static Gradient Fade(const std::vector<glm::vec4>& colors);
};

}  // namespace arena
