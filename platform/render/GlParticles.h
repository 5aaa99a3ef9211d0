#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"

namespace arena {

class ParticleSystem;
struct RenderStats;

// Draws every live particle system as camera-facing (or stretched, or
// floor-flat) quads with a procedural sprite, one instanced draw per system,
// in ascending sorting order, blended over the scene without writing depth.
// Owns its GL objects; the context must be current.
class GlParticles {
public:
    void Init(const GlApi& gl) { gl_ = &gl; }
    // eye and the camera's right, up and forward vectors orient the quads.
    void Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
              const glm::vec3& forward, RenderStats& stats);
    void Release();

private:
    bool Prepare();

    const GlApi* gl_ = nullptr;
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint corners_ = 0;
    GLuint instances_ = 0;
    bool failed_ = false;
    std::vector<ParticleSystem*> order_;
};

}  // namespace arena
