/*
 * Builds and frees the framebuffers of a frame: a multisampled scene buffer when more than one
 * sample is asked for, the resolved colour texture and the smaller bloom textures. Prepare comes
 * first and remembers size and sample count, so repeating a request that was met makes nothing
 * anew. The scene is then drawn into SceneFbo(), Resolve averages it into the resolved texture,
 * and DiscardScene drops what is no longer needed. msaaTexture_ selects how to resolve: a shader
 * reading a multisampled texture, or a blit from a renderbuffer. Init must have set gl_ before
 * Prepare, and the GL context must be current.
 */
#include "platform/render/GlTargets.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace arena {
namespace {

// The resolve as the driver's own blit does it: the average of a pixel's samples. A software
// renderer builds the code of its own blit anew at every start (tens of milliseconds before
// the first picture); a program of ours is kept in its shader cache from one start to the next.
const char* kResolveVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// SAMPLES comes from the #define that BuildResolve puts in, so the program fits one sample count
// only. gl_FragCoord is used unscaled: pixel (x, y) of the target reads pixel (x, y) of the scene.
const char* kResolveFragment = R"(
precision highp float;
uniform highp sampler2DMS uScene;
out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        sum += texelFetch(uScene, at, i);
    }
    fragColor = sum / float(SAMPLES);
}
)";

}  // namespace

// Frees what target held before, so it can be called again for a new size. The new framebuffer is
// left bound.
bool GlTargets::MakeTextureTarget(GlTextureTarget& target, int width, int height, bool depth) {
    const GlApi& gl = *gl_;
    FreeTextureTarget(target);
    target.width = std::max(width, 1);
    target.height = std::max(height, 1);
    gl.GenTextures(1, &target.texture);
    gl.BindTexture(GL_TEXTURE_2D, target.texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level only, and GL's default minifying filter wants mipmaps; without
    // this line the texture would be incomplete when sampled.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, &target.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (depth) {
        gl.GenRenderbuffers(1, &target.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlTargets::FreeTextureTarget(GlTextureTarget& target) {
    if (gl_ == nullptr) {
        return;
    }
    if (target.fbo != 0) {
        gl_->DeleteFramebuffers(1, &target.fbo);
    }
    if (target.texture != 0) {
        gl_->DeleteTextures(1, &target.texture);
    }
    if (target.depth != 0) {
        gl_->DeleteRenderbuffers(1, &target.depth);
    }
    // Back to zero names, so freeing the same target twice deletes nothing the second time.
    target = GlTextureTarget{};
}

// The program depends on the sample count but not on the frame size, so a resize with equal
// samples reuses it.
bool GlTargets::BuildResolve(int samples) {
    if (resolve_.Valid() && resolveSamples_ == samples) {
        return true;
    }
    // Cleared before the build, so that after a failed one no count is recorded as built.
    resolveSamples_ = 0;
    // Multisampled textures and sampler2DMS came with OpenGL ES 3.1, hence the shader version
    // above the renderer's 3.0.
    if (!resolve_.Build(*gl_, "resolve", "#define SAMPLES " + std::to_string(samples) + "\n", kResolveVertex,
                        kResolveFragment, "310 es")) {
        return false;
    }
    resolveSamples_ = samples;
    const GlApi& gl = *gl_;
    gl.UseProgram(resolve_.Id());
    // Unit 0 is where Resolve binds the scene. The value stays with the program, so it is set once
    // per build, while the program is in use.
    gl.Uniform1i(resolve_.Uniform("uScene"), 0);
    // This vertex array has no attributes, as the vertex shader works from gl_VertexID alone; one
    // serves every rebuild of the program.
    if (resolveVao_ == 0) {
        gl.GenVertexArrays(1, &resolveVao_);
    }
    return true;
}

bool GlTargets::MakeMsaaTexture(int width, int height, int samples) {
    const GlApi& gl = *gl_;
    // A null entry point or a failed program returns before any texture is made, so MakeMsaa can
    // fall back to a renderbuffer with nothing to undo.
    if (gl.TexStorage2DMultisample == nullptr || !BuildResolve(samples)) {
        return false;
    }
    gl.GenTextures(1, &msaaColor_);
    gl.BindTexture(GlApi::kTexture2DMultisample, msaaColor_);
    // Fixed sample locations: a texture may share a framebuffer with a renderbuffer (the depth) only so.
    gl.TexStorage2DMultisample(GlApi::kTexture2DMultisample, samples, GL_RGBA8, width, height, GL_TRUE);
    gl.BindTexture(GlApi::kTexture2DMultisample, 0);
    // From here on msaaColor_ names a texture: attaching, resolving and freeing it all go by this
    // flag.
    msaaTexture_ = true;
    return true;
}

bool GlTargets::MakeMsaa(int width, int height, int samples) {
    const GlApi& gl = *gl_;
    FreeMsaa();
    if (!MakeMsaaTexture(width, height, samples)) {
        gl.GenRenderbuffers(1, &msaaColor_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    }
    gl.GenRenderbuffers(1, &msaaDepth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl.GenFramebuffers(1, &msaaFbo_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    if (msaaTexture_) {
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GlApi::kTexture2DMultisample, msaaColor_, 0);
    } else {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    }
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlTargets::FreeMsaa() {
    if (gl_ == nullptr) {
        return;
    }
    if (msaaFbo_ != 0) {
        gl_->DeleteFramebuffers(1, &msaaFbo_);
    }
    // Textures and renderbuffers have separate name spaces: the wrong delete call would leak this
    // object and might free another with the same number.
    if (msaaColor_ != 0 && msaaTexture_) {
        gl_->DeleteTextures(1, &msaaColor_);
    } else if (msaaColor_ != 0) {
        gl_->DeleteRenderbuffers(1, &msaaColor_);
    }
    if (msaaDepth_ != 0) {
        gl_->DeleteRenderbuffers(1, &msaaDepth_);
    }
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
    msaaTexture_ = false;
}

bool GlTargets::Prepare(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    samples = std::max(samples, 1);
    if (width == width_ && height == height_ && samples == samples_) {
        return true;
    }
    // Also runs when one sample is asked for, so the buffers of an earlier multisampled frame do
    // not linger.
    FreeMsaa();
    if (samples > 1 && !MakeMsaa(width, height, samples)) {
        Log::Line("GL: a " + std::to_string(samples) + "-sample buffer is not available; drawing without MSAA");
        FreeMsaa();
        // The fallback counts as a plain frame from here: SceneFbo() returns the resolved target,
        // which therefore gets a depth buffer below.
        samples = 1;
    }
    // A multisampled scene has its depth in the multisampled buffer: the resolved copy needs none
    // (a frame's worth of memory: 8 MB at 1080x1920).
    bool ok = MakeTextureTarget(resolved_, width, height, samples == 1);
    for (GlTextureTarget& target : bloomNear_) {
        // The call stands before "&& ok" so that it runs even after an earlier failure. A
        // 1080x1920 frame gets 270x480 here and 135x240 for bloomFar_; the floor of 1 keeps tiny
        // frames valid.
        ok = MakeTextureTarget(target, std::max(width / 4, 1), std::max(height / 4, 1), false) && ok;
    }
    ok = MakeTextureTarget(bloomFar_, std::max(width / 8, 1), std::max(height / 8, 1), false) && ok;
    width_ = width;
    height_ = height;
    samples_ = samples;
    if (!ok) {
        Log::Line("GL: the frame buffers for " + std::to_string(width) + "x" + std::to_string(height) +
                  " are incomplete");
        // A request is at least 1 in each number, so zeros never match one and the next Prepare
        // builds everything again.
        width_ = height_ = samples_ = 0;
    }
    return ok;
}

void GlTargets::Resolve(int width, int height) {
    if (samples_ <= 1) {
        return;
    }
    const GlApi& gl = *gl_;
    // A smaller corner may be asked for, but never more than the buffers hold.
    width = std::min(width, width_);
    height = std::min(height, height_);
    if (!msaaTexture_) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        // A multisampled source allows no scaling or shifting in OpenGL ES, so both rectangles are
        // the same.
        gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, resolved_.fbo);
    gl.Viewport(0, 0, width, height);
    // State left over from the scene could reject the triangle or blend it with the old picture;
    // the average has to replace what is there.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    gl.UseProgram(resolve_.Id());
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GlApi::kTexture2DMultisample, msaaColor_);
    gl.BindVertexArray(resolveVao_);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3) in clip space: one triangle that
    // covers the whole viewport, with the excess clipped off.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
}

// Must come after Resolve, since the colour samples become undefined here. Without multisampling
// only the depth is dropped, because the colour is the resolved picture itself. Leaves the scene's
// framebuffer bound.
void GlTargets::DiscardScene() {
    const GlApi& gl = *gl_;
    if (samples_ > 1) {
        const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        gl.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        gl.InvalidateFramebuffer(GL_FRAMEBUFFER, 2, both);
    } else if (resolved_.depth != 0) {
        const GLenum depth = GL_DEPTH_ATTACHMENT;
        gl.BindFramebuffer(GL_FRAMEBUFFER, resolved_.fbo);
        gl.InvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
}

// gl_ is kept and the sizes are zeroed, so a later Prepare makes everything afresh.
void GlTargets::Release() {
    resolve_.Release();
    resolveSamples_ = 0;
    if (gl_ != nullptr && resolveVao_ != 0) {
        gl_->DeleteVertexArrays(1, &resolveVao_);
    }
    resolveVao_ = 0;
    FreeTextureTarget(resolved_);
    for (GlTextureTarget& target : bloomNear_) {
        FreeTextureTarget(target);
    }
    FreeTextureTarget(bloomFar_);
    FreeMsaa();
    width_ = height_ = samples_ = 0;
}

}  // namespace arena
