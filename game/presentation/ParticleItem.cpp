/*
 * Plays one particle effect at a chosen place, with or without a skin's colours. Awake sorts the
 * child systems into colour handles by layout; the tinting calls write the skin's colours into
 * those handles and then start prt. Handles a layout lacks stay null and are skipped.
 */
#include "game/presentation/ParticleItem.h"

#include "game/presentation/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

namespace {

const plColors* SkinColors(int32_t colorID) {
    SkinManager* skins = SkinManager::Instance();
    return skins != nullptr ? &skins->ColorsOf(colorID) : nullptr;
}

const Gradient& GradientOf(const plColors& colors, size_t index) {
    static const Gradient kWhite;
    if (colors.gradients.empty()) {
        return kWhite;
    }
    // An index past the end falls back to entry 0: with one gradient, index 1 yields entry 0.
    return colors.gradients[index < colors.gradients.size() ? index : 0];
}

void SetGradient(ParticleSystem* system, const Gradient& gradient) {
    if (system != nullptr) {
        system->SetColorOverLifetime(gradient);
    }
}

void SetStartColor(ParticleSystem* system, const glm::vec4& color) {
    if (system != nullptr) {
        system->SetStartColor(color);
    }
}

}  // namespace

void ParticleItem::Awake() {
    thisTransform = Owner();
    prt = Owner()->GetComponent<ParticleSystem>();
    // The third child is tested first because a four-child effect also has prt_ch1 and would
    // otherwise match the smaller layout.
    if (prt_ch3 != nullptr) {
        prt_main = prt;
        prt_main1 = prt_ch1;
        prt_color = prt_ch2;
        prt_color1 = prt_ch3;
        prt_color2 = prt_ch4;
    } else if (prt_ch1 != nullptr) {
        prt_color = prt;
        prt_color1 = prt_ch1;
        prt_color2 = prt_ch2;
    }
}

void ParticleItem::Position(const glm::vec3& worldPosition) {
    thisTransform->SetPosition(worldPosition);
}

void ParticleItem::Play() {
    if (prt != nullptr) {
        prt->Play();
    }
}

void ParticleItem::Play(int32_t colorID) {
    // Without a SkinManager the effect still plays, keeping the colours its systems already have.
    if (const plColors* colors = SkinColors(colorID)) {
        SetGradient(prt_color, GradientOf(*colors, 0));
        SetGradient(prt_color1, GradientOf(*colors, 1));
        SetGradient(prt_color2, GradientOf(*colors, 0));
    }
    Play();
}

void ParticleItem::PlaySizeUp(int32_t colorID) {
    if (const plColors* colors = SkinColors(colorID)) {
        SetStartColor(prt_main, colors->color);
        SetStartColor(prt_main1, colors->color);
        // The order differs from Play(colorID): prt_color takes entry 1 here and prt_color1 entry
        // 0.
        SetGradient(prt_color, GradientOf(*colors, 1));
        SetGradient(prt_color1, GradientOf(*colors, 0));
        SetGradient(prt_color2, GradientOf(*colors, 0));
    }
    Play();
}

}  // namespace arena
