#pragma once

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"

namespace arena {

// A framebuffer with one colour texture (and optionally a depth buffer).
struct GlTextureTarget {
    GLuint fbo = 0;
    GLuint texture = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

// The off-screen buffers of a frame: the scene pass (multisampled or not), the
// resolved scene texture (where offscreen pictures are finished) and the bloom
// chain. Sized on demand; owns every GL object it makes.
class GlTargets {
public:
    void Init(const GlApi& gl) { gl_ = &gl; }
    // Makes the buffers fit a width x height frame with that many samples (1: none); false when incomplete.
    bool Prepare(int width, int height, int samples);
    // Where the scene pass draws.
    GLuint SceneFbo() const { return samples_ > 1 ? msaaFbo_ : resolved_.fbo; }
    int Samples() const { return samples_; }
    // Averages the samples of the multisampled scene's lower-left width x height into the
    // resolved texture (nothing to do without multisampling).
    void Resolve(int width, int height);
    const GlTextureTarget& Resolved() const { return resolved_; }
    // Once the scene is resolved: its depth, and a multisampled scene's samples, are not needed
    // again this frame, so a tiled GPU (a phone's) need not write them back to memory.
    void DiscardScene();
    // The bloom's buffers: two at a quarter of the frame, one at an eighth.
    const GlTextureTarget& BloomNear(int buffer) const { return bloomNear_[buffer]; }
    const GlTextureTarget& BloomFar() const { return bloomFar_; }
    void Release();

private:
    bool MakeTextureTarget(GlTextureTarget& target, int width, int height, bool depth);
    void FreeTextureTarget(GlTextureTarget& target);
    bool MakeMsaa(int width, int height, int samples);
    bool MakeMsaaTexture(int width, int height, int samples);
    bool BuildResolve(int samples);
    void FreeMsaa();

    const GlApi* gl_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GlTextureTarget resolved_;
    GlTextureTarget bloomNear_[2];
    GlTextureTarget bloomFar_;
    GLuint msaaFbo_ = 0;
    GLuint msaaColor_ = 0;  // a multisampled texture when msaaTexture_, else a renderbuffer
    GLuint msaaDepth_ = 0;
    bool msaaTexture_ = false;
    // Where multisampled textures exist: our resolve, built for resolveSamples_ samples.
    GlProgram resolve_;
    int resolveSamples_ = 0;
    GLuint resolveVao_ = 0;
};

}  // namespace arena
