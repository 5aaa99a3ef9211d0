#pragma once

#include <glm/glm.hpp>

#include "content/skins/SkinLooks.h"
#include "platform/core/Prefab.h"
#include "platform/particles/ParticleEffect.h"

namespace arena {

// The arena's particle effects as templates. Each copy is a tree of particle
// systems with a ParticleItem on its root where the effect can be tinted:
// the fall burst uses the two-child layout (the burst itself and two children
// take the skin's gradients), the size-up effect the four-child layout (root
// and first child take the skin's colour, the other three its gradients).
// None plays on its own: the game plays them. Copies belong to their parents.
class ArenaEffects {
public:
    // Debris, a shock ring and sparks where a body falls through the floor.
    static Prefab FallBurst();
    // A rising glow, a ground ring, sparkles, streaks and dots round a body that grows.
    static Prefab SizeUp();
    // Stars and a flash where a gem is taken, in the gem's colour.
    static Prefab GemBurst(const glm::vec4& gemColor);
    // Expanding rings and sparks where a magnet is taken, in the magnet's colour.
    static Prefab MagnetBurst(const glm::vec4& magnetColor);
    // The field round a body holding a magnet: a ring closing in and dots drawn inwards; loops until stopped.
    static Prefab MagnetLoop(const glm::vec4& magnetColor, float fieldRadius);

    // A skin's trail: a ribbon of its sprite left over the floor as the body moves.
    static ParticleEffect Trail(const SkinLook& look, unsigned seed);
};

}  // namespace arena
