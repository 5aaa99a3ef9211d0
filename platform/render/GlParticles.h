#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/particles/ParticleInstance.h"
#include "platform/render/GlProgram.h"

namespace arena {

class ParticleSystem;
struct RenderStats;

// Draws every live particle system as camera-facing (or stretched, or
// floor-flat) quads with a procedural sprite, in ascending sorting order (far
// to near within one), blended over the scene without writing depth. All of
// them go in one instanced draw: each quad carries its system's look (mode,
// sprite, stretch, added or covering light) and its place in the scene, and
// the colour is premultiplied so that one blend state serves both kinds of
// light. Owns its GL objects; the context must be current.
class GlParticles {
public:
    void Init(const GlApi& gl) { gl_ = &gl; }
    // eye and the camera's right, up and forward vectors orient the quads.
    void Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
              const glm::vec3& forward, RenderStats& stats);
    void Release();

private:
    // One quad as uploaded: the instance in the scene's space and its system's look.
    struct StagedParticle {
        ParticleInstance instance;
        glm::vec4 look;  // mode, sprite, length scale, 1 when it adds light
    };

    bool Prepare();
    void Gather(const glm::vec3& eye, const glm::vec3& forward);
    void Stage();

    const GlApi* gl_ = nullptr;
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint corners_ = 0;
    GLuint instances_ = 0;
    bool failed_ = false;
    std::vector<ParticleSystem*> order_;
    std::vector<StagedParticle> staged_;
};

}  // namespace arena
