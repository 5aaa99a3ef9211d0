/*
 * Turns particle systems into one instanced draw of six-vertex quads. Draw runs Gather to choose
 * and sort the systems, Prepare to build the program and buffers on first need, and Stage to
 * flatten the particles into staged_, which is then uploaded and drawn. The vertex shader orients
 * and sizes each quad, and the fragment shader computes the sprite's shape from the quad's corner
 * coordinates. Init has to set gl_ before the first Draw that finds particles, because Prepare
 * dereferences it.
 */
#include "platform/render/GlParticles.h"

#include <algorithm>
#include <cstddef>

#include "platform/particles/ParticleInstance.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/render/RenderStats.h"

namespace arena {
namespace {

// Corners run from -1 to 1 and are scaled by half the size, so a particle of size 2 spans 2 units.
// Mode and sprite arrive as floats and are rounded by adding 0.5 before truncation. A stretched
// quad ignores its rotation; when it hardly moves (squared speed up to 1e-6) it falls back to a
// billboard, since a zero vector can't be normalized. Motion straight along the view gives no
// usable cross product, so uRight becomes the side.
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aVelocityRotation;
layout(location = 4) in vec4 aLook;  // mode (0 billboard, 1 stretched, 2 flat), sprite, length scale, added light
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec2 vCorner;
out vec4 vColor;
flat out int vSprite;
flat out float vAdditive;
void main() {
    int mode = int(aLook.x + 0.5);
    float lengthScale = aLook.z;
    vec3 centre = aPositionSize.xyz;
    float halfSize = aPositionSize.w * 0.5;
    float c = cos(aVelocityRotation.w);
    float s = sin(aVelocityRotation.w);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 offset;
    if (mode == 2) {
        offset = vec3(turned.x, 0.0, turned.y) * halfSize;
    } else if (mode == 1 && dot(aVelocityRotation.xyz, aVelocityRotation.xyz) > 1e-6) {
        vec3 axis = normalize(aVelocityRotation.xyz);
        vec3 side = cross(axis, uForward);
        side = dot(side, side) > 1e-6 ? normalize(side) : uRight;
        offset = side * aCorner.x * halfSize + axis * aCorner.y * halfSize * lengthScale;
    } else {
        offset = (uRight * turned.x + uUp * turned.y) * halfSize;
    }
    vCorner = aCorner;
    vColor = aColor;
    vSprite = int(aLook.y + 0.5);
    vAdditive = aLook.w;
    gl_Position = uViewProj * vec4(centre + offset, 1.0);
}
)";

// The radius r is 0 at the centre, 1 at the middle of an edge and about 1.41 at a corner, so the
// dots fade to nothing inside the quad. The ring peaks at r = 0.75 and is gone at 0.57 and 0.93. A
// sprite number without a branch, such as 4, keeps a = 1 and fills the quad.
const char* kParticleFragment = R"(
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
flat in int vSprite;  // 0 soft dot, 1 dot, 2 ring, 3 spark, 4 square, 5 star
flat in float vAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0;
    if (vSprite == 0) {
        a = 1.0 - smoothstep(0.0, 1.0, r);
        a *= a;
    } else if (vSprite == 1) {
        a = 1.0 - smoothstep(0.85, 1.0, r);
    } else if (vSprite == 2) {
        a = 1.0 - smoothstep(0.0, 0.18, abs(r - 0.75));
    } else if (vSprite == 3) {
        // A four-point glint: two tapering arms and a soft core.
        vec2 p = abs(vCorner);
        float vertical = (1.0 - smoothstep(0.0, 0.14 * (1.0 - p.y) + 0.01, p.x)) * (1.0 - p.y);
        float horizontal = (1.0 - smoothstep(0.0, 0.14 * (1.0 - p.x) + 0.01, p.y)) * (1.0 - p.x);
        a = max(max(vertical, horizontal), 1.0 - smoothstep(0.0, 0.35, r));
    } else if (vSprite == 5) {
        // A five-point star, one point up: fold the plane into one point's wedge and
        // measure the distance to that point's two straight edges.
        const vec2 k1 = vec2(0.809016994, -0.587785252);
        const vec2 k2 = vec2(-0.809016994, -0.587785252);
        vec2 p = vec2(abs(vCorner.x), vCorner.y);
        p -= 2.0 * max(dot(k1, p), 0.0) * k1;
        p -= 2.0 * max(dot(k2, p), 0.0) * k2;
        p.x = abs(p.x);
        p.y -= 0.95;
        vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
        float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, 0.95);
        float d = length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
        a = 1.0 - smoothstep(-0.04, 0.02, d);
    }
    // Premultiplied, so one blend state serves both: an alpha of 0 adds the light, else it covers.
    float coverage = vColor.a * a;
    fragColor = vec4(vColor.rgb * coverage, coverage * (1.0 - vAdditive));
}
)";

}  // namespace

bool GlParticles::Prepare() {
    if (program_.Valid()) {
        return true;
    }
    // A failed build is remembered, so a broken shader is compiled and logged once instead of on
    // each draw. Release clears the flag and allows another try.
    if (failed_) {
        return false;
    }
    if (!program_.Build(*gl_, "particles", "", kParticleVertex, kParticleFragment)) {
        failed_ = true;
        return false;
    }
    const GlApi& gl = *gl_;
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &corners_);
    gl.GenBuffers(1, &instances_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, corners_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Only the divisors are set here: one step per instance instead of per vertex. The pointers
    // wait for Draw, because a pointer captures the buffer bound at that moment and corners_ is
    // still bound.
    for (GLuint a = 1; a <= 4; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.BindVertexArray(0);
    return true;
}

void GlParticles::Gather(const glm::vec3& eye, const glm::vec3& forward) {
    order_.clear();
    for (ParticleSystem* system : ParticleWorld::Systems()) {
        // Empty systems are dropped here, so an empty order_ tells Draw that there is nothing to
        // show.
        if (system->ParticleCount() > 0 && system->Owner() != nullptr && system->IsActiveAndEnabled()) {
            order_.push_back(system);
        }
    }
    // Later sorting orders on top; within one order, farther systems first.
    std::stable_sort(order_.begin(), order_.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
        if (a->Effect().render.sortingOrder != b->Effect().render.sortingOrder) {
            return a->Effect().render.sortingOrder < b->Effect().render.sortingOrder;
        }
        // Depth is the system's origin measured along the view direction: with the eye at 0
        // looking along z, a system at z = 10 is drawn before one at z = 4. Only whole systems are
        // sorted; particles within one keep their own order. Ties keep the order of the world's
        // list, thanks to the stable sort.
        return glm::dot(glm::vec3(a->RenderMatrix()[3]) - eye, forward) >
               glm::dot(glm::vec3(b->RenderMatrix()[3]) - eye, forward);
    });
}

void GlParticles::Stage() {
    // Every system's quads in the scene's space, each carrying its system's look, in drawing order.
    staged_.clear();
    for (const ParticleSystem* system : order_) {
        const auto& render = system->Effect().render;
        const glm::vec4 look(static_cast<float>(render.mode), static_cast<float>(render.sprite), render.lengthScale,
                             render.blend == ParticleBlend::Additive ? 1.0f : 0.0f);
        const ParticleInstance* instances = system->Instances();
        const int count = system->ParticleCount();
        const glm::mat4 m = system->RenderMatrix();
        // An exact comparison is enough: a nearly identical matrix merely takes the general path
        // below.
        const bool placed = m != glm::mat4(1.0f);
        const glm::mat3 turn(m);
        for (int i = 0; i < count; ++i) {
            StagedParticle staged{instances[i], look};
            if (placed) {
                // Position is a point (w = 1) and takes the translation; velocity goes through the
                // 3x3 part and takes only rotation and scale. Size is not touched, so a scaled
                // matrix spreads the particles without enlarging them here.
                staged.instance.position = glm::vec3(m * glm::vec4(staged.instance.position, 1.0f));
                staged.instance.velocity = turn * staged.instance.velocity;
            }
            staged_.push_back(staged);
        }
    }
}

void GlParticles::Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
                       const glm::vec3& forward, RenderStats& stats) {
    Gather(eye, forward);
    // The empty test comes first, so a scene without particles never compiles the program.
    if (order_.empty() || !Prepare()) {
        return;
    }
    Stage();
    const GlApi& gl = *gl_;
    gl.UseProgram(program_.Id());
    gl.UniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    gl.Uniform3f(program_.Uniform("uRight"), right.x, right.y, right.z);
    gl.Uniform3f(program_.Uniform("uUp"), up.x, up.y, up.z);
    gl.Uniform3f(program_.Uniform("uForward"), forward.x, forward.y, forward.z);
    gl.Enable(GL_BLEND);
    // The shader's colour is already multiplied by coverage. At coverage 0.25, a covering particle
    // adds a quarter of its colour and keeps 0.75 of the scene, while an additive one outputs
    // alpha 0 and keeps the whole scene. The last two factors leave the target's own alpha
    // unchanged.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Depth writes stay off so that one quad can't hide a later one. This and the blend state are
    // not restored here; the caller has to reset them.
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(StagedParticle)), staged_.data(),
                  GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(StagedParticle));
    const size_t at = offsetof(StagedParticle, instance);
    // Four floats are read from a three-float position, so the float right behind it becomes the
    // size in the shader; the rotation behind velocity is picked up in the same way. Reordering
    // the fields of ParticleInstance breaks this.
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(at + offsetof(ParticleInstance, position)));
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(at + offsetof(ParticleInstance, color)));
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(at + offsetof(ParticleInstance, velocity)));
    gl.VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(StagedParticle, look)));
    // Instances are blended in order, so one draw keeps the far-to-near order of the systems.
    const auto count = static_cast<GLsizei>(staged_.size());
    gl.DrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    stats.drawCalls++;
    stats.particleDrawCalls++;
    stats.triangles += 2L * count;
    stats.particles += count;
    gl.BindVertexArray(0);
}

void GlParticles::Release() {
    // Prepare creates the three objects together, so vao_ alone tells whether they exist. Zeroing
    // the names makes a second call harmless, and gl_ is kept so that a later Draw can rebuild.
    if (gl_ != nullptr && vao_ != 0) {
        gl_->DeleteVertexArrays(1, &vao_);
        gl_->DeleteBuffers(1, &corners_);
        gl_->DeleteBuffers(1, &instances_);
    }
    vao_ = corners_ = instances_ = 0;
    program_.Release();
    failed_ = false;
}

}  // namespace arena
