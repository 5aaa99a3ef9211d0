/*
 * Draws a frame into a scene target and brings it to the requested output. Render gathers the
 * lights, builds the draw list and uploads the instances, then draws opaque items, blob shadows,
 * transparent items and particles in that order, and Finish resolves the result and applies bloom
 * or copies it. PlanCalls and Slot split the items into instanced calls that refer by index to the
 * shared instanceData_ and palette_. The camera, light and glow members are set by Render before
 * DrawCalls reads them, and Init must have succeeded first.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawGroup.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderStats.h"

namespace arena {
namespace {

// Meshes not drawn for this many renders lose their GPU copy.
constexpr long kMeshMaxAge = 600;

// Without any light in the scene the game still reads: a soft sky and a sun from above and behind.
const glm::vec3 kDefaultAmbient(0.5f);
const glm::vec3 kDefaultSun(0.6f);
// The way the light travels, downwards here; GatherLights normalizes and negates it to point
// towards the light.
const glm::vec3 kDefaultSunDirection(0.3f, -1.0f, 0.45f);

// Items one call draws: one mesh (or one group's joined mesh) under one program and blending;
// their materials' colours travel with the call, each instance naming its own.
bool SameCall(const DrawItem& a, const DrawItem& b) {
    // DrawCalls takes shader kind, emission and blending from a call's first item alone, so this
    // relies on StateKey differing whenever one of those does.
    return a.mesh == b.mesh && a.group == b.group && a.material->StateKey() == b.material->StateKey();
}

}  // namespace

bool GlRenderer::Init(GlApi::ProcLoader loader) {
    if (!gl_.Load(loader)) {
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    const std::string versionText = version != nullptr ? version : "";
    // Searching backwards from position 0 makes this a prefix test. A null version string has
    // become empty text and fails here as well.
    if (versionText.rfind("OpenGL ES 3", 0) != 0) {
        Log::Line("GL: the context is \"" + versionText + "\", not OpenGL ES 3; rendering stays off");
        return false;
    }
    // "OpenGL ES 3.1" and later: the scene can be resolved by a shader of ours.
    if (versionText.size() > 12 && versionText[12] >= '1' && versionText[12] <= '9') {
        gl_.LoadEs31(loader);
    }
    gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // At least 1, which also keeps the bounds of the clamp in PrepareFirstFrame in order.
    maxSamples_ = std::max(maxSamples_, 1);
    Log::Line("GL: " + versionText + " on " + (renderer != nullptr ? renderer : "?") + ", up to " +
              std::to_string(maxSamples_) + " samples");
    meshes_.Init(gl_);
    targets_.Init(gl_);
    shaders_.Init(gl_);
    bloom_.Init(gl_);
    particles_.Init(gl_);
    gl_.GenBuffers(1, &instanceBuffer_);
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};
    gl_.GenVertexArrays(1, &shadowVao_);
    gl_.GenBuffers(1, &shadowCorners_);
    gl_.GenBuffers(1, &shadowInstances_);
    gl_.BindVertexArray(shadowVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Each pointer captures the buffer bound when it is set, so the corners come first and the
    // instance attributes follow this bind. DrawShadows can then replace the buffer's data without
    // setting the pointers again.
    gl_.BindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowItem), nullptr);
    gl_.VertexAttribDivisor(1, 1);
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowItem),
                            reinterpret_cast<const void*>(offsetof(ShadowItem, alpha)));
    gl_.VertexAttribDivisor(2, 1);
    gl_.BindVertexArray(0);
    return true;
}

GlRenderer::Lights GlRenderer::GatherLights() {
    Lights lights{-glm::normalize(kDefaultSunDirection), kDefaultSun, glm::vec3(0.0f)};
    bool anyAmbient = false;
    // Starting below zero lets even a light of intensity 0 replace the default sun, so a scene can
    // turn the sun off. Only the brightest non-ambient light counts: of 0.8 and 1.2, the second
    // alone is used. Between equals the first stays.
    float brightest = -1.0f;
    for (const Light* light : Light::Live()) {
        if (light->Owner() == nullptr || !light->IsActiveAndEnabled()) {
            continue;
        }
        const glm::vec3 color = light->Color() * light->Intensity();
        if (light->Type() == LightType::Ambient) {
            lights.ambient += color;
            anyAmbient = true;
        } else if (light->Intensity() > brightest) {
            brightest = light->Intensity();
            lights.toLight = -light->Direction();
            lights.color = color;
        }
    }
    // The two defaults are independent: a scene with only a sun still gets the default ambient,
    // and one with only ambient light keeps the default sun.
    if (!anyAmbient) {
        lights.ambient = kDefaultAmbient;
    }
    return lights;
}

// Splits the items into calls without reordering them: only neighbours are merged, which preserves
// the blending order of the transparent list. Items A A B A become three calls of 2, 1 and 1
// instances.
void GlRenderer::PlanCalls(const std::vector<DrawItem>& items, bool instancing, std::vector<SceneCall>& calls) {
    calls.clear();
    size_t i = 0;
    while (i < items.size()) {
        // A call starts at the current ends of instanceData_ and palette_. The transparent pass
        // appends behind the opaque one, so both can share a single upload.
        SceneCall call{i, instanceData_.size(), 0, palette_.size(), 0};
        // The count test admits the first item unconditionally; with instancing off, it is also
        // the only one.
        while (i < items.size() && (call.count == 0 || (instancing && SameCall(items[call.item], items[i])))) {
            const int slot = Slot(*items[i].material, call);
            // The palette is full. The item is not consumed, so the outer loop opens a new call
            // for it with an empty palette.
            if (slot < 0) {
                break;
            }
            instanceData_.push_back({items[i].model, static_cast<float>(slot)});
            call.count++;
            i++;
        }
        calls.push_back(call);
    }
}

int GlRenderer::Slot(const Material& material, SceneCall& call) {
    // Materials are matched by address, within this call's own stretch of the palette. That
    // stretch stays contiguous because only the call being planned appends to it.
    for (int slot = 0; slot < call.materials; ++slot) {
        if (palette_[call.palette + static_cast<size_t>(slot)] == &material) {
            return slot;
        }
    }
    if (call.materials == SceneShaders::kMaxMaterials) {
        return -1;
    }
    palette_.push_back(&material);
    return call.materials++;
}

void GlRenderer::UploadInstances(const DrawList& list, bool instancing) {
    // Cleared once for both passes; clearing between them would invalidate the offsets held by
    // opaqueCalls_.
    instanceData_.clear();
    palette_.clear();
    PlanCalls(list.Opaque(), instancing, opaqueCalls_);
    PlanCalls(list.Transparent(), instancing, transparentCalls_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)),
                   instanceData_.data(), GL_STREAM_DRAW);
}

void GlRenderer::SetMaterials(const SceneProgram& program, const SceneCall& call) {
    for (int slot = 0; slot < call.materials; ++slot) {
        const Material& material = *palette_[call.palette + static_cast<size_t>(slot)];
        // Each material takes four vectors, so slot 2 starts at index 8. This layout and the slot
        // number stored with each instance have to agree with the shader.
        glm::vec4* colours = &materialData_[static_cast<size_t>(slot) * 4];
        colours[0] = material.GetColor("_Color", glm::vec4(1.0f));
        colours[1] = material.GetColor("_UpColor", glm::vec4(1.0f));
        colours[2] = material.GetColor("_BottomColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        const float defaultLighting = material.Kind() == ShaderKind::VerticalGradient ? 0.6f : 1.0f;
        // Emission fills the first three components and the lighting strength, limited to 0..1,
        // travels in the fourth.
        colours[3] = glm::vec4(glm::vec3(material.GetColor("_EmissionColor", glm::vec4(0.0f))),
                               std::clamp(material.GetFloat("_Lighting", defaultLighting), 0.0f, 1.0f));
    }
    if (program.materials >= 0) {
        gl_.Uniform4fv(program.materials, call.materials * 4, &materialData_[0][0]);
    }
}

void GlRenderer::SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            gl_.Disable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            gl_.Enable(GL_BLEND);
            // The factors for alpha (zero, one) keep what the target already holds there, which is
            // the glow when bloom is on.
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Additive:
            gl_.Enable(GL_BLEND);
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void GlRenderer::DrawCalls(const std::vector<DrawItem>& items, const std::vector<SceneCall>& calls,
                           RenderStats& stats) {
    SceneProgram* current = nullptr;
    // The blending in force on entry is unknown. Without this flag, a first material that is
    // opaque would match the initial value and its state would never be set.
    bool blendSet = false;
    BlendMode blend = BlendMode::Opaque;
    for (const SceneCall& call : calls) {
        const DrawItem& item = items[call.item];
        const Material& material = *item.material;
        const SceneVariant variant{material.Kind() == ShaderKind::VerticalGradient, Shader::TierFor(material.Kind()),
                                   material.IsKeywordEnabled("_EMISSION"), item.group != nullptr};
        SceneProgram* program = shaders_.Get(variant);
        if (program == nullptr) {
            // Without a program the call is skipped and not counted in the statistics.
            continue;
        }
        if (program != current) {
            gl_.UseProgram(program->program.Id());
            // Uniform values stay with their program, so the per-frame ones are set once per
            // render, even when both passes use the same program. Render raises renderCount_
            // first, which makes the stored number stale.
            if (program->boundFrame != renderCount_) {
                gl_.UniformMatrix4fv(program->viewProj, 1, GL_FALSE, &viewProj_[0][0]);
                gl_.Uniform3f(program->lightDir, lights_.toLight.x, lights_.toLight.y, lights_.toLight.z);
                gl_.Uniform3f(program->lightColor, lights_.color.x, lights_.color.y, lights_.color.z);
                gl_.Uniform3f(program->ambient, lights_.ambient.x, lights_.ambient.y, lights_.ambient.z);
                gl_.Uniform3f(program->eye, eye_.x, eye_.y, eye_.z);
                gl_.Uniform1f(program->glow, glow_ ? 1.0f : 0.0f);
                program->boundFrame = renderCount_;
            }
            current = program;
        }
        SetMaterials(*program, call);
        if (!blendSet || material.Blend() != blend) {
            blend = material.Blend();
            SetBlend(blend);
            blendSet = true;
        }
        if (item.group != nullptr && program->parts >= 0) {
            // The full kMaxMembers matrices are uploaded whatever the group's size, so Placements
            // has to provide that many.
            gl_.UniformMatrix4fv(program->parts, DrawGroup::kMaxMembers, GL_FALSE,
                                 &item.group->Placements()[0][0][0]);
        }
        GpuMesh& gpu = meshes_.Bind(*item.mesh, renderCount_);
        const float extent = item.mesh->BoundsMax().y - item.mesh->BoundsMin().y;
        // The pair holds the lowest height and the inverse of the extent. A mesh from y = -1 to 3
        // gives (-1, 0.25), and (y - first) * second puts y = 1 at 0.5. A flat mesh would divide
        // by zero, so it gets a pair that puts its height at 1.
        if (extent > 1e-6f) {
            gl_.Uniform2f(program->heightRange, item.mesh->BoundsMin().y, 1.0f / extent);
        } else {
            gl_.Uniform2f(program->heightRange, item.mesh->BoundsMin().y - 1.0f, 1.0f);
        }
        // GL ES 3.0 has no draw with a first-instance argument, so the call's start is expressed
        // by moving the attribute pointers.
        PointAtInstances(gpu, call.instance * sizeof(Instance));
        const auto count = static_cast<GLsizei>(call.count);
        gl_.DrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats.drawCalls++;
        stats.batches++;
        stats.triangles += static_cast<long>(gpu.indexCount / 3) * count;
    }
}

// The vertex array keeps its pointers into the instance buffer from frame to frame (the buffer
// keeps its name when its data is replaced), so they are set only when the place changes.
void GlRenderer::PointAtInstances(GpuMesh& gpu, size_t offset) {
    if (gpu.instancesAt == offset) {
        return;
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix attribute occupies four consecutive locations, one per column, at 0, 16, 32 and 48
    // bytes from the instance's start. The pointers are recorded in the vertex array bound at this
    // moment, so the mesh's own has to be current.
    for (GLuint column = 0; column < 4; ++column) {
        gl_.VertexAttribPointer(GlMeshCache::kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<const void*>(offset + column * sizeof(glm::vec4)));
    }
    gl_.VertexAttribPointer(GlMeshCache::kSlot, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(offset + offsetof(Instance, slot)));
    gpu.instancesAt = offset;
}

void GlRenderer::DrawShadows(const std::vector<ShadowItem>& shadows, RenderStats& stats) {
    GlProgram* program = shaders_.Shadow();
    // Returning here leaves the GL state untouched, so later passes can't count on the settings
    // made below.
    if (shadows.empty() || program == nullptr) {
        return;
    }
    gl_.UseProgram(program->Id());
    gl_.UniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, &viewProj_[0][0]);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.BindVertexArray(shadowVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowItem)), shadows.data(),
                   GL_STREAM_DRAW);
    gl_.DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows.size()));
    stats.drawCalls++;
    stats.triangles += static_cast<long>(shadows.size()) * 2;
    stats.blobShadows = static_cast<int>(shadows.size());
}

void GlRenderer::Render(const FrameRequest& request, RenderStats& stats) {
    renderCount_++;
    // The check runs only on each 600th render, so a mesh that just misses it can keep its copy
    // for almost twice the age limit.
    if (renderCount_ % kMeshMaxAge == 0) {
        meshes_.Prune(renderCount_, kMeshMaxAge);
    }
    // A zero-sized window still gets a 1x1 target, and the aspect ratio below never divides by
    // zero.
    const int width = std::max(request.width, 1);
    const int height = std::max(request.height, 1);
    const Camera* camera = request.camera;
    int samples = camera != nullptr && camera->AllowMSAA() ? std::min(camera->MsaaSamples(), maxSamples_) : 1;
    // A limit of 0 or less means no limit. With a camera asking for 8 samples, a driver maximum of
    // 4 and a limit of 2, the result is 2.
    if (request.msaaLimit > 0) {
        samples = std::min(samples, request.msaaLimit);
    }
    stats.gpu = true;
    stats.width = width;
    stats.height = height;
    stats.hasCamera = camera != nullptr;
    stats.background = camera != nullptr ? camera->BackgroundColor() : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    if (camera == nullptr) {
        // An offscreen picture still needs a buffer to hold it: the scene's, as it is (a first
        // one without multisampling).
        if (request.offscreen && !targets_.Prepare(width, height, std::max(targets_.Samples(), 1))) {
            return;
        }
        ClearOutput(request.offscreen ? targets_.Resolved().fbo : request.outputFbo, stats);
        return;
    }
    if (!targets_.Prepare(width, height, samples)) {
        return;
    }
    // An offscreen picture is finished where the scene is resolved: a buffer of its own would
    // be another frame's worth of memory (8 MB at 1080x1920) for a copy.
    const GLuint output = request.offscreen ? targets_.Resolved().fbo : request.outputFbo;
    stats.msaaSamples = targets_.Samples() > 1 ? targets_.Samples() : 0;

    gl_.BindFramebuffer(GL_FRAMEBUFFER, targets_.SceneFbo());
    gl_.Viewport(0, 0, width, height);
    // Clearing obeys the scissor and the write masks, so they have to be opened before the clear
    // below.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    // With bloom, alpha carries the glow and starts at none; without, the picture stays opaque.
    glow_ = request.bloom != nullptr;
    gl_.ClearColor(stats.background.r, stats.background.g, stats.background.b, glow_ ? 0.0f : 1.0f);
    gl_.ClearDepthf(1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    viewProj_ = camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
                camera->ViewMatrix();
    eye_ = camera->Owner() != nullptr ? camera->Owner()->Position() : glm::vec3(0.0f);
    const glm::vec3 forward =
        camera->Owner() != nullptr ? camera->Owner()->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0, 0, 1);
    lights_ = GatherLights();
    // Pixels covered by one unit at distance 1. With a height of 1920 and a 60 degree field of
    // view, that is 960 / tan(30°), about 1663; at distance 10 it is about 166.
    const float pixelsAtDepthOne = 0.5f * static_cast<float>(height) / std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    list_.Build(viewProj_, eye_, forward, request.culling, request.ground, pixelsAtDepthOne);
    stats.visibleRenderers = list_.Visible();
    stats.culledRenderers = list_.Culled();
    // Has to follow the list's Build and precede both DrawCalls, because the planned calls index
    // into these same lists.
    UploadInstances(list_, request.instancing);

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Our view is a mirror of GL's (see Camera::ViewMatrix), so outward faces arrive clockwise.
    gl_.FrontFace(GL_CW);
    gl_.Disable(GL_BLEND);
    // Opaque items go first with depth writes on, so the later passes are tested against their
    // depth. Alpha is still writable here, which lets surfaces record their glow.
    DrawCalls(list_.Opaque(), opaqueCalls_, stats);
    // Shadows and transparent surfaces darken or tint, they never make anything glow.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    DrawShadows(list_.Shadows(), stats);
    // Set again because DrawShadows returns early when it has nothing to draw, leaving depth
    // writes and culling on.
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    DrawCalls(list_.Transparent(), transparentCalls_, stats);
    const glm::quat facing = camera->Owner() != nullptr ? camera->Owner()->Rotation() : glm::quat(1, 0, 0, 0);
    particles_.Draw(viewProj_, eye_, facing * glm::vec3(1, 0, 0), facing * glm::vec3(0, 1, 0), forward, stats);
    gl_.BindVertexArray(0);
    Finish(request, output, stats);
}

// Runs a clear, a resolve and a bloom pass ahead of time on the kind of target and output that
// Render will use. The picture doesn't matter, only that the driver has met this work before.
void GlRenderer::PrepareFirstFrame(int width, int height, int samples, bool offscreenOutput) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!targets_.Prepare(width, height, std::clamp(samples, 1, maxSamples_))) {
        return;
    }
    const GLuint outputFbo = offscreenOutput ? targets_.Resolved().fbo : 0;
    // A corner is enough: what the driver builds depends on the buffers and the state, not on
    // how much is drawn.
    constexpr int kCorner = 16;
    // Targets smaller than the corner are used whole: 1080x1920 gives 16x16, while 8x8 stays 8x8.
    const int w = std::min(width, kCorner);
    const int h = std::min(height, kCorner);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, targets_.SceneFbo());
    gl_.Viewport(0, 0, w, h);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl_.ClearDepthf(1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.Disable(GL_BLEND);
    targets_.Resolve(w, h);
    // A throwaway, so the warm-up doesn't appear in a frame's statistics.
    RenderStats ignored;
    bloom_.Apply(targets_, outputFbo, w, h, 1.0f, 0.0f, ignored);
    gl_.BindVertexArray(0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    gl_.Viewport(0, 0, width, height);
    // The work is only queued: it is done here, not in the first frame.
    gl_.Finish();
}

// With no camera there is nothing to light, depth-test or bloom (the first scene, before the
// arena is made): the background goes straight to the output, and no render target is made for
// a picture that is plain black.
void GlRenderer::ClearOutput(GLuint output, const RenderStats& stats) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, output);
    gl_.Viewport(0, 0, stats.width, stats.height);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearColor(stats.background.r, stats.background.g, stats.background.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::Finish(const FrameRequest& request, GLuint output, RenderStats& stats) {
    const int width = stats.width;
    const int height = stats.height;
    // The scene passes end with alpha and depth writes masked and possibly with blending on. These
    // are undone before the resolve and bloom draw anything.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    targets_.Resolve(width, height);
    // Must come after Resolve, which still reads the scene's contents.
    targets_.DiscardScene();
    // Bloom writes the output itself. If it is not requested or Apply returns false, the resolved
    // picture is copied instead, unless the output is the resolved buffer, where the picture
    // already lies and a copy onto itself would be a GL error.
    if (request.bloom != nullptr &&
        bloom_.Apply(targets_, output, width, height, request.bloom->Threshold(),
                     request.bloom->Intensity(), stats)) {
        stats.bloom = true;
    } else if (output != targets_.Resolved().fbo) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, targets_.Resolved().fbo);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
        gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, output);
    gl_.Viewport(0, 0, width, height);
}

void GlRenderer::ReadPixels(GLuint fbo, int width, int height, Bitmap& out) {
    out = Bitmap(width, height);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // The window's framebuffer can be read only through GL_BACK, and a framebuffer object only
    // through its attachments.
    gl_.ReadBuffer(fbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.Bytes().data());
    // GL delivers the bottom row first; flipping puts the top row first.
    out.FlipVertically();
}

// Applies the same age limit as the periodic check in Render, but on request.
long GlRenderer::Trim() { return meshes_.Prune(renderCount_, kMeshMaxAge); }

void GlRenderer::Release() {
    if (!gl_.Loaded()) {
        return;
    }
    meshes_.Release();
    targets_.Release();
    shaders_.Release();
    bloom_.Release();
    particles_.Release();
    // Init creates these four objects together, so one name stands for them all. Zeroing the names
    // afterwards keeps a second Release from deleting them again.
    if (instanceBuffer_ != 0) {
        gl_.DeleteBuffers(1, &instanceBuffer_);
        gl_.DeleteBuffers(1, &shadowCorners_);
        gl_.DeleteBuffers(1, &shadowInstances_);
        gl_.DeleteVertexArrays(1, &shadowVao_);
    }
    instanceBuffer_ = shadowCorners_ = shadowInstances_ = shadowVao_ = 0;
}

}  // namespace arena
