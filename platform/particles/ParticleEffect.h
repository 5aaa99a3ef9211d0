#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/particles/Gradient.h"
#include "platform/particles/ParticleCurve.h"

namespace arena {

// Where live particles are kept: relative to the system's object (they move
// with it) or in the scene (they stay where they were emitted; trails).
enum class ParticleSimulationSpace { Local, World };

// Emitter shapes, in the object's own space with Y up: the cone and the
// hemisphere open upwards, the circle lies flat in the XZ plane (the floor).
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Circle, Box };

// How a renderer blends a system's particles, and how it faces them.
enum class ParticleBlend { Alpha, Additive };
enum class ParticleRenderMode { Billboard, StretchedBillboard, HorizontalBillboard };
// The picture a renderer puts on each particle (its procedural sprite set).
enum class ParticleSprite { SoftDot, Dot, Ring, Spark, Square, Star };

// A value picked at random between min and max for every particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
};

// A colour picked at random between two colours (equal colours: a plain colour).
struct ParticleColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
};

// count particles at time seconds into every cycle of the effect, repeated
// cycles times, interval seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

// The whole description of one particle system, as a designer authors it.
// Plain data: content code builds these, data files may fill them, and a
// ParticleSystem keeps its own copy.
struct ParticleEffect {
    struct Main {
        float duration = 5.0f;  // seconds of one emission cycle
        bool looping = true;
        float startDelay = 0.0f;  // seconds between Play and the first emission
        ParticleRange startLifetime{5.0f, 5.0f};
        ParticleRange startSpeed{5.0f, 5.0f};
        ParticleRange startSize{1.0f, 1.0f};
        ParticleRange startRotation{0.0f, 0.0f};  // radians, about the view axis
        ParticleColorRange startColor;
        float gravityModifier = 0.0f;  // multiple of 9.81 units/s^2 pulling along world -Y
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        int maxParticles = 1000;  // the pool size, allocated once
        bool playOnAwake = true;  // plays whenever the object becomes active
        uint32_t randomSeed = 0;  // 0: drawn from arena::Random when the system is created
    };
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        float rateOverDistance =
            0.0f;  // particles per unit the emitter moves in the scene (trails)
        std::vector<ParticleBurst> bursts;
    };
    struct Shape {
        bool enabled = true;  // off: every particle starts at the origin, heading up
        ParticleShapeType type = ParticleShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 0 emits from the surface, 1 from the whole volume
        float angle = 25.0f;           // cone half-angle, degrees
        glm::vec3 boxSize{1.0f};
        glm::vec3 offset{0.0f};
    };
    struct ColorOverLifetime {
        bool enabled = false;
        Gradient gradient;  // multiplies the start colour
    };
    struct SizeOverLifetime {
        bool enabled = false;
        ParticleCurve size;  // multiplies the start size
    };
    struct RotationOverLifetime {
        ParticleRange angularVelocity{0.0f, 0.0f};  // radians per second
    };
    struct Damping {
        float drag = 0.0f;  // fraction of speed lost: v *= exp(-drag * dt); 0 keeps the speed
    };
    struct Render {
        ParticleBlend blend = ParticleBlend::Alpha;
        ParticleRenderMode mode = ParticleRenderMode::Billboard;
        ParticleSprite sprite = ParticleSprite::SoftDot;
        float lengthScale = 2.0f;  // stretched billboards: length per unit of size and speed
        int sortingOrder = 0;      // higher draws later
    };

    Main main;
    Emission emission;
    Shape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;
    RotationOverLifetime rotationOverLifetime;
    Damping damping;
    Render render;

    // A copy with every value brought into its working range (ranges ordered,
    // times and counts positive, the pool within 1..65536). Fixes get one log
    // line naming the effect, since effects may come from data files.
    ParticleEffect Sanitized(const char* name) const;
};

}  // namespace arena
