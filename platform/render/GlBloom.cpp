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

// With ADD, the pass also adds a picture of its own size: the far glow's last pass is drawn at
// the near level's size and takes the near glow along, so the composite reads one glow.
const char* kBlurFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uAdd;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
#if ADD
    c += texture(uAdd, vUv).rgb;
#endif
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
uniform sampler2D uGlow;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec3 scene = texture(uScene, vUv).rgb;
    fragColor = vec4(scene + texture(uGlow, vUv).rgb * uIntensity, 1.0);
}
)";

}  // namespace

bool GlBloom::Build() {
    built_ = true;
    failed_ = !(prefilter_.Build(*gl_, "bloom prefilter", "", kFullscreenVertex, kPrefilterFragment) &&
                blur_.Build(*gl_, "bloom blur", "#define ADD 0\n", kFullscreenVertex, kBlurFragment) &&
                blurAdding_.Build(*gl_, "bloom blur adding", "#define ADD 1\n", kFullscreenVertex, kBlurFragment) &&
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
        for (GlProgram* program : {&prefilter_, &blur_, &blurAdding_}) {
            gl.UseProgram(program->Id());
            gl.Uniform1i(program->Uniform("uSource"), 0);
        }
        gl.UseProgram(blurAdding_.Id());
        gl.Uniform1i(blurAdding_.Uniform("uAdd"), 1);
        gl.UseProgram(composite_.Id());
        gl.Uniform1i(composite_.Uniform("uScene"), 0);
        gl.Uniform1i(composite_.Uniform("uGlow"), 1);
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

void GlBloom::BlurPass(GlProgram& program, const GlTextureTarget& source, const GlTextureTarget& into,
                       glm::vec2 texel) {
    const GlApi& gl = *gl_;
    gl.UseProgram(program.Id());
    gl.BindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    gl.Viewport(0, 0, into.width, into.height);
    gl.BindTexture(GL_TEXTURE_2D, source.texture);
    gl.Uniform2f(program.Uniform("uTexel"), texel.x, texel.y);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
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
    const GlTextureTarget& nearA = targets.BloomNear(0);
    const GlTextureTarget& nearB = targets.BloomNear(1);
    const GlTextureTarget& far = targets.BloomFar();
    const auto across = [](const GlTextureTarget& t) { return glm::vec2(1.0f / static_cast<float>(t.width), 0.0f); };
    const auto down = [](const GlTextureTarget& t) { return glm::vec2(0.0f, 1.0f / static_cast<float>(t.height)); };

    gl.UseProgram(prefilter_.Id());
    gl.Uniform1f(prefilter_.Uniform("uThreshold"), threshold);
    Pass(prefilter_, targets.Resolved(), nearA.fbo, nearA.width, nearA.height, stats);
    // The near glow: across into B, down back into A.
    BlurPass(blur_, nearA, nearB, across(nearB));
    BlurPass(blur_, nearB, nearA, down(nearB));
    // The far glow: across straight from the near one at the far size (its linear samples make
    // the step down), then down at its own texel spacing but drawn at the near size, adding the
    // near glow, into B. The composite then reads one glow for both, a texture read less for
    // every pixel of the frame than reading the two.
    BlurPass(blur_, nearA, far, across(far));
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, nearA.texture);
    gl.ActiveTexture(GL_TEXTURE0);
    BlurPass(blurAdding_, far, nearB, down(far));
    stats.drawCalls += 4;
    stats.triangles += 4;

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
    gl.BindTexture(GL_TEXTURE_2D, nearB.texture);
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
    blurAdding_.Release();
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
