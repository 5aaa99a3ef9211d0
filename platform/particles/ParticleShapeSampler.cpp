/*
 * Turns random draws into a start position and a unit heading, with y as the emitter's axis.
 * Sample picks the helper for the shape, which works around the origin, and then shifts the
 * position by the shape's offset. All draws come from the caller's generator, so changing their
 * number or order changes what a given seed replays.
 */
#include "platform/particles/ParticleShapeSampler.h"

#include <cmath>

#include "platform/particles/ParticleRandom.h"

namespace arena {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A radius fraction spread evenly over the area (power 2) or volume (power 3)
// of the shell between 1 - thickness and 1.
float ShellFraction(float thickness, float power, float u) {
    // Thickness 0 makes inner 1, so every point lies on the rim; thickness 1 fills the shape.
    // There, with power 2, u = 0.25 gives 0.5, since a quarter of a disc's area lies within half
    // its radius.
    const float inner = std::pow(1.0f - thickness, power);
    return std::pow(inner + (1.0f - inner) * u, 1.0f / power);
}

}  // namespace

void ParticleShapeSampler::Sample(const ParticleEffect::Shape& shape, ParticleRandom& random,
                                  glm::vec3& position, glm::vec3& direction) {
    // A disabled shape is a point heading up y: it ignores the offset and draws nothing.
    if (!shape.enabled) {
        position = glm::vec3(0.0f);
        direction = glm::vec3(0.0f, 1.0f, 0.0f);
        return;
    }
    switch (shape.type) {
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere:
            Sphere(shape, random, position, direction);
            break;
        case ParticleShapeType::Cone:
            Cone(shape, random, position, direction);
            break;
        case ParticleShapeType::Circle:
            Circle(shape, random, position, direction);
            break;
        case ParticleShapeType::Box:
            Box(shape, random, position, direction);
            break;
    }
    position += shape.offset;
}

void ParticleShapeSampler::Sphere(const ParticleEffect::Shape& shape, ParticleRandom& random,
                                  glm::vec3& position, glm::vec3& direction) {
    direction = random.OnUnitSphere();
    if (shape.type == ParticleShapeType::Hemisphere) {
        // Mirroring the lower half upwards keeps the spread even and takes no extra draws.
        direction.y = std::abs(direction.y);
    }
    position =
        direction * (shape.radius * ShellFraction(shape.radiusThickness, 3.0f, random.Value()));
}

// Particles start on the base disc and lean outwards in proportion to how far
// from the centre they start, so the spray widens like a nozzle's. A point
// cone (radius 0) spreads its directions evenly over the cone's solid angle.
void ParticleShapeSampler::Cone(const ParticleEffect::Shape& shape, ParticleRandom& random,
                                glm::vec3& position, glm::vec3& direction) {
    const float halfAngle = glm::radians(shape.angle);
    const float around = random.Range(0.0f, kTwoPi);
    const glm::vec3 radial(std::cos(around), 0.0f, std::sin(around));
    float tilt = 0.0f;
    if (shape.radius > 0.0f) {
        const float r = ShellFraction(shape.radiusThickness, 2.0f, random.Value());
        position = radial * (r * shape.radius);
        // r is a fraction of the radius, not a length: at 30 degrees, a particle starting halfway
        // out leans 15 and one at the rim leans 30.
        tilt = halfAngle * r;
    } else {
        position = glm::vec3(0.0f);
        // The cosine is drawn evenly, because an even tilt would crowd the axis. At 60 degrees a
        // draw of 0.5 gives a cosine of 0.75, a tilt of about 41 degrees.
        const float cosTilt = 1.0f - random.Value() * (1.0f - std::cos(halfAngle));
        tilt = std::acos(cosTilt);
    }
    direction = radial * std::sin(tilt) + glm::vec3(0.0f, std::cos(tilt), 0.0f);
}

void ParticleShapeSampler::Circle(const ParticleEffect::Shape& shape, ParticleRandom& random,
                                  glm::vec3& position, glm::vec3& direction) {
    const float around = random.Range(0.0f, kTwoPi);
    direction = glm::vec3(std::cos(around), 0.0f, std::sin(around));
    position =
        direction * (shape.radius * ShellFraction(shape.radiusThickness, 2.0f, random.Value()));
}

void ParticleShapeSampler::Box(const ParticleEffect::Shape& shape, ParticleRandom& random,
                               glm::vec3& position, glm::vec3& direction) {
    for (int axis = 0; axis < 3; ++axis) {
        // Centred on the origin: a size of 4 gives -2 up to just under 2.
        position[axis] = (random.Value() - 0.5f) * shape.boxSize[axis];
    }
    direction = glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace arena
