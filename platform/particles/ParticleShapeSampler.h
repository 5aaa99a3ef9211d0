#pragma once

#include <glm/glm.hpp>

#include "platform/particles/ParticleEffect.h"

namespace arena {

class ParticleRandom;

// Picks where a new particle starts and which way it heads, in the emitter's
// own space, for each emitter shape.
class ParticleShapeSampler {
public:
    // Writes a start position and a unit direction drawn from random.
    static void Sample(const ParticleEffect::Shape& shape, ParticleRandom& random,
                       glm::vec3& position, glm::vec3& direction);

private:
    static void Sphere(const ParticleEffect::Shape& shape, ParticleRandom& random,
                       glm::vec3& position, glm::vec3& direction);
    static void Cone(const ParticleEffect::Shape& shape, ParticleRandom& random,
                     glm::vec3& position, glm::vec3& direction);
    static void Circle(const ParticleEffect::Shape& shape, ParticleRandom& random,
                       glm::vec3& position, glm::vec3& direction);
    static void Box(const ParticleEffect::Shape& shape, ParticleRandom& random, glm::vec3& position,
                    glm::vec3& direction);
};

}  // namespace arena
