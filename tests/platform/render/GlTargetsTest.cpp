#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/GlContext.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTargets.h"

namespace arena {
namespace {

// A white triangle with a slanted edge over black: the edge's pixels are part covered, so
// their samples differ and the resolve has something to average.
const char* kEdgeVertex = R"(
void main() {
    vec2 corners[3] = vec2[3](vec2(-0.9, -0.8), vec2(0.7, -0.9), vec2(-0.2, 0.95));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";

const char* kEdgeFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0, 0.9, 0.8, 1.0);
}
)";

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The resolved picture of the triangle drawn with 4 samples through these entry points.
std::vector<unsigned char> Resolved(const GlApi& gl) {
    GlTargets targets;
    targets.Init(gl);
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth * kHeight * 4), 0);
    if (!targets.Prepare(kWidth, kHeight, 4)) {
        ADD_FAILURE() << "the buffers are incomplete";
        return pixels;
    }
    GlProgram edge;
    EXPECT_TRUE(edge.Build(gl, "edge", "", kEdgeVertex, kEdgeFragment));
    GLuint vao = 0;
    gl.GenVertexArrays(1, &vao);
    gl.BindFramebuffer(GL_FRAMEBUFFER, targets.SceneFbo());
    gl.Viewport(0, 0, kWidth, kHeight);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.UseProgram(edge.Id());
    gl.BindVertexArray(vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    targets.Resolve(kWidth, kHeight);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, targets.Resolved().fbo);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.DeleteVertexArrays(1, &vao);
    edge.Release();
    targets.Release();
    return pixels;
}

// Where the context has multisampled textures the scene is resolved by a shader of ours; a
// browser's context resolves with the driver's blit. Both give the same picture.
TEST(GlTargets, ShaderResolveGivesTheDriversBlitPicture) {
    GlContext::Options options;
    options.width = 16;
    options.height = 16;
    options.visible = false;
    options.offscreen = true;
    options.resizable = false;
    std::unique_ptr<GlContext> context = GlContext::Create(options);
    if (context == nullptr) {
        GTEST_SKIP() << "no OpenGL ES context can be created here";
    }
    GlApi gl;
    ASSERT_TRUE(gl.Load(&GlContext::ProcAddress));
    gl.LoadEs31(&GlContext::ProcAddress);
    if (gl.TexStorage2DMultisample == nullptr) {
        GTEST_SKIP() << "the context has no multisampled textures";
    }
    GlApi es30 = gl;
    es30.TexStorage2DMultisample = nullptr;

    const std::vector<unsigned char> ours = Resolved(gl);
    const std::vector<unsigned char> blit = Resolved(es30);
    int partial = 0;
    int differing = 0;
    for (size_t i = 0; i < ours.size(); i += 4) {
        partial += blit[i] > 10 && blit[i] < 245 ? 1 : 0;
        for (size_t c = 0; c < 4; ++c) {
            differing += ours[i + c] != blit[i + c] ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 20) << "the edge should have part-covered pixels";
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace arena
