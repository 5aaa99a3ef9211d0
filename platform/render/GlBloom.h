#pragma once

#include "platform/render/GlProgram.h"
#include "platform/render/GlTargets.h"

namespace arena {

struct RenderStats;

// The bloom post-process on the GPU: bright-pass at a quarter of the frame,
// blurred there and, straight from that, at an eighth, then added onto the
// scene while it is copied to the output (or onto the resolved scene itself,
// where an offscreen picture is finished): six passes. Owns its programs; the
// context must be current.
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
    void Blur(const GlTextureTarget& source, const GlTextureTarget& across, const GlTextureTarget& into,
              RenderStats& stats);

    const GlApi* gl_ = nullptr;
    GlProgram prefilter_;
    GlProgram blur_;
    GlProgram composite_;
    GLuint emptyVao_ = 0;
    GLuint black_ = 0;  // the scene the composite reads when the glow goes onto the scene itself
    bool built_ = false;
    bool failed_ = false;
};

}  // namespace arena
