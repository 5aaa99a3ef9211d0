#include "platform/render/GlBloom.h"

#include "platform/render/RenderStats.h"

namespace arena {
namespace {

const char* kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPrefilterFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    // Alpha holds the emission of what was drawn there (see the scene shader).
    vec4 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0));
    c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0));
    c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0));
    c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0));
    c *= 0.25;
    float brightness = max(c.r, max(c.g, c.b)) + c.a;
    float contribution = clamp((brightness - uThreshold) * 2.0, 0.0, 1.0);
    fragColor = vec4(c.rgb * contribution, 1.0);
}
)";

const char* kBlurFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uTexel * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uTexel * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uTexel * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uTexel * 3.2307692).rgb * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

const char* kCompositeFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGlowNear;
uniform sampler2D uGlowFar;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec3 scene = texture(uScene, vUv).rgb;
    vec3 glow = texture(uGlowNear, vUv).rgb + texture(uGlowFar, vUv).rgb;
    fragColor = vec4(scene + glow * uIntensity, 1.0);
}
)";

}  // namespace

bool GlBloom::Build() {
    built_ = true;
    failed_ = !(prefilter_.Build(*gl_, "bloom prefilter", "", kFullscreenVertex, kPrefilterFragment) &&
                blur_.Build(*gl_, "bloom blur", "", kFullscreenVertex, kBlurFragment) &&
                composite_.Build(*gl_, "bloom composite", "", kFullscreenVertex, kCompositeFragment));
    gl_->GenVertexArrays(1, &emptyVao_);
    const unsigned char black[4] = {0, 0, 0, 255};
    gl_->GenTextures(1, &black_);
    gl_->BindTexture(GL_TEXTURE_2D, black_);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!failed_) {
        // Each program reads its pictures from the same texture units every frame.
        const GlApi& gl = *gl_;
        for (GlProgram* program : {&prefilter_, &blur_}) {
            gl.UseProgram(program->Id());
            gl.Uniform1i(program->Uniform("uSource"), 0);
        }
        gl.UseProgram(composite_.Id());
        gl.Uniform1i(composite_.Uniform("uScene"), 0);
        gl.Uniform1i(composite_.Uniform("uGlowNear"), 1);
        gl.Uniform1i(composite_.Uniform("uGlowFar"), 2);
    }
    return !failed_;
}

void GlBloom::Pass(GlProgram& program, const GlTextureTarget& source, GLuint fbo, int width, int height,
                   RenderStats& stats) {
    const GlApi& gl = *gl_;
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.Viewport(0, 0, width, height);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, source.texture);
    gl.Uniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(source.width),
                 1.0f / static_cast<float>(source.height));
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
    stats.triangles++;
}

void GlBloom::Blur(const GlTextureTarget& source, const GlTextureTarget& across, const GlTextureTarget& into,
                   RenderStats& stats) {
    const GlApi& gl = *gl_;
    // Horizontally into across, at its size, then vertically into into. Taken from a larger
    // source, the first pass's linear samples also make the step down in size.
    gl.UseProgram(blur_.Id());
    const GLint texel = blur_.Uniform("uTexel");
    gl.BindFramebuffer(GL_FRAMEBUFFER, across.fbo);
    gl.Viewport(0, 0, across.width, across.height);
    gl.BindTexture(GL_TEXTURE_2D, source.texture);
    gl.Uniform2f(texel, 1.0f / static_cast<float>(across.width), 0.0f);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    gl.Viewport(0, 0, into.width, into.height);
    gl.BindTexture(GL_TEXTURE_2D, across.texture);
    gl.Uniform2f(texel, 0.0f, 1.0f / static_cast<float>(across.height));
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls += 2;
    stats.triangles += 2;
}

bool GlBloom::Apply(GlTargets& targets, GLuint outputFbo, int width, int height, float threshold, float intensity,
                    RenderStats& stats) {
    if (!built_) {
        Build();
    }
    if (failed_) {
        return false;
    }
    const GlApi& gl = *gl_;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.BindVertexArray(emptyVao_);
    const GlTextureTarget& nearA = targets.BloomTarget(0, 0);
    const GlTextureTarget& nearB = targets.BloomTarget(0, 1);
    const GlTextureTarget& farA = targets.BloomTarget(1, 0);
    const GlTextureTarget& farB = targets.BloomTarget(1, 1);

    gl.UseProgram(prefilter_.Id());
    gl.Uniform1f(prefilter_.Uniform("uThreshold"), threshold);
    Pass(prefilter_, targets.Resolved(), nearA.fbo, nearA.width, nearA.height, stats);
    Blur(nearA, nearB, nearA, stats);
    // The far level is blurred straight from the near one: no pass of its own to shrink it.
    Blur(nearA, farB, farA, stats);

    gl.BindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    gl.Viewport(0, 0, width, height);
    gl.UseProgram(composite_.Id());
    gl.ActiveTexture(GL_TEXTURE0);
    // Onto the scene itself, the composite reads black for the scene (reading the buffer it
    // draws into is undefined) and the glow is added by blending; alpha becomes opaque as the
    // composite makes it.
    const bool inPlace = outputFbo == targets.Resolved().fbo;
    gl.BindTexture(GL_TEXTURE_2D, inPlace ? black_ : targets.Resolved().texture);
    if (inPlace) {
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
    }
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, nearA.texture);
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, farA.texture);
    gl.Uniform1f(composite_.Uniform("uIntensity"), intensity);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.Disable(GL_BLEND);
    gl.ActiveTexture(GL_TEXTURE0);
    stats.drawCalls++;
    stats.triangles++;
    return true;
}

void GlBloom::Release() {
    prefilter_.Release();
    blur_.Release();
    composite_.Release();
    if (gl_ != nullptr && emptyVao_ != 0) {
        gl_->DeleteVertexArrays(1, &emptyVao_);
    }
    if (gl_ != nullptr && black_ != 0) {
        gl_->DeleteTextures(1, &black_);
    }
    emptyVao_ = 0;
    black_ = 0;
    built_ = false;
    failed_ = false;
}

}  // namespace arena
