#pragma once

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/GlTargets.h"

namespace arena {

struct RenderStats;

// The bloom post-process on the GPU: bright-pass at a quarter of the frame,
// blurred there and, straight from that, at an eighth, both summed at the
// quarter size, then added onto the scene while it is copied to the output (or
// onto the resolved scene itself, where an offscreen picture is finished): six
// passes. Owns its programs; the context must be current.
class GlBloom {
public:
    void Init(const GlApi& gl) { gl_ = &gl; }
    // Draws the resolved scene plus its glow into outputFbo (width x height), or adds the glow
    // onto the resolved scene when outputFbo is its own; false when the programs failed.
    bool Apply(GlTargets& targets, GLuint outputFbo, int width, int height, float threshold, float intensity,
               RenderStats& stats);
    void Release();

private:
    bool Build();
    // One full-frame pass of program, which is in use, from source into fbo.
    void Pass(GlProgram& program, const GlTextureTarget& source, GLuint fbo, int width, int height,
              RenderStats& stats);
    // One blur pass of program from source into into, its taps texel apart.
    void BlurPass(GlProgram& program, const GlTextureTarget& source, const GlTextureTarget& into, glm::vec2 texel);

    const GlApi* gl_ = nullptr;
    GlProgram prefilter_;
    GlProgram blur_;
    GlProgram blurAdding_;  // the far glow's last pass, which adds the near glow
    GlProgram composite_;
    GLuint emptyVao_ = 0;
    GLuint black_ = 0;  // the scene the composite reads when the glow goes onto the scene itself
    bool built_ = false;
    bool failed_ = false;
};

}  // namespace arena
