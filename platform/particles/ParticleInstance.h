#pragma once

#include <glm/glm.hpp>

namespace arena {

// What a renderer needs of one live particle, laid out for one instanced
// draw: a system's instances are contiguous, 48 bytes each, so a renderer
// uploads ParticleCount() of them in one buffer write and points its
// per-instance attributes at these offsets (offsetof works: standard layout).
// The position is in the system's simulation space (see
// ParticleSystem::RenderMatrix); size is the edge length in world units;
// rotation is in radians about the view axis; velocity serves stretched
// billboards.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 0.0f;
    glm::vec4 color{1.0f};
    glm::vec3 velocity{0.0f};
    float rotation = 0.0f;
};

static_assert(sizeof(ParticleInstance) == 48,
              "instances are uploaded as tightly packed 48-byte records");

}  // namespace arena
