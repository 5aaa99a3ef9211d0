#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlBloom.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlParticles.h"
#include "platform/render/GlTargets.h"
#include "platform/render/Material.h"
#include "platform/render/SceneShaders.h"

namespace arena {

class Bloom;
class Camera;
class Bitmap;
struct RenderStats;

// What one frame is drawn with.
struct FrameRequest {
    const Camera* camera = nullptr;  // null: the picture is only cleared
    int width = 0;
    int height = 0;
    GLuint outputFbo = 0;            // 0: the window
    bool offscreen = false;          // true: finished in the renderer's scene buffer (PictureFbo), not outputFbo
    const Bloom* bloom = nullptr;    // null: no bloom
    bool instancing = true;          // false: one draw call per renderer
    bool culling = true;             // false: draw what is outside the view too
    int msaaLimit = 0;               // most samples per pixel; 0: as the camera asks
    DrawList::GroundQuery ground;
};

// The OpenGL ES 3.0 back end: draws the gathered scene with instancing,
// blob shadows, multisampling and bloom. Owns every GL object it makes; it
// must be released with the context current, before the context goes.
class GlRenderer {
public:
    // Loads the entry points and checks the context; false (with a log line) when it cannot render.
    bool Init(GlApi::ProcLoader loader);
    void Render(const FrameRequest& request, RenderStats& stats);
    // Makes the buffers of a width x height frame with this many samples per pixel and runs the
    // passes after the scene (the resolve, the bloom) once over a corner of them, into the window
    // or into the off-screen picture of that size: a software driver builds its code for each
    // pass when first drawn, which is then done before the first frame (by a front end that
    // opens its context on a thread of its own while the first scene is built). A first frame
    // that asks for the same finds its buffers made.
    void PrepareFirstFrame(int width, int height, int samples, bool offscreenOutput);
    // Reads a width x height picture back from fbo (top row first).
    void ReadPixels(GLuint fbo, int width, int height, Bitmap& out);
    // Where the last offscreen frame's picture is, to be read back.
    GLuint PictureFbo() const { return targets_.Resolved().fbo; }
    const GlApi& Api() const { return gl_; }
    // Counts the GL calls of every frame from now on (RenderStats::glCalls).
    void CountGlCalls() { gl_.CountCalls(); }
    int MaxSamples() const { return maxSamples_; }
    // Frees GPU copies of meshes not drawn lately; returns the bytes released.
    long Trim();
    void Release();

private:
    struct Lights {
        glm::vec3 toLight;
        glm::vec3 color;
        glm::vec3 ambient;
    };
    // What the instance buffer holds per drawn item: its placement and its material's slot
    // among the materials of its call.
    struct Instance {
        glm::mat4 model;
        float slot;
    };
    // One draw call of the scene: count instances from instance on, the items from item on in
    // their list, with materials palette entries from palette on.
    struct SceneCall {
        size_t item;
        size_t instance;
        size_t count;
        size_t palette;
        int materials;
    };
    static Lights GatherLights();
    void PlanCalls(const std::vector<DrawItem>& items, bool instancing, std::vector<SceneCall>& calls);
    // The slot of material in call, added when new; -1 when the call has no room for another.
    int Slot(const Material& material, SceneCall& call);
    void DrawCalls(const std::vector<DrawItem>& items, const std::vector<SceneCall>& calls, RenderStats& stats);
    void PointAtInstances(GpuMesh& gpu, size_t offset);
    void DrawShadows(const std::vector<ShadowItem>& shadows, RenderStats& stats);
    void SetMaterials(const SceneProgram& program, const SceneCall& call);
    void SetBlend(BlendMode blend);
    void UploadInstances(const DrawList& list, bool instancing);
    void ClearOutput(GLuint output, const RenderStats& stats);
    void Finish(const FrameRequest& request, GLuint output, RenderStats& stats);

    GlApi gl_;
    GlMeshCache meshes_;
    GlTargets targets_;
    SceneShaders shaders_;
    GlBloom bloom_;
    GlParticles particles_;
    DrawList list_;
    std::vector<Instance> instanceData_;
    std::vector<const Material*> palette_;
    std::vector<SceneCall> opaqueCalls_;
    std::vector<SceneCall> transparentCalls_;
    std::array<glm::vec4, SceneShaders::kMaxMaterials * 4> materialData_{};
    GLuint instanceBuffer_ = 0;
    GLuint shadowVao_ = 0;
    GLuint shadowCorners_ = 0;
    GLuint shadowInstances_ = 0;
    int maxSamples_ = 1;
    long renderCount_ = 0;
    bool glow_ = false;
    glm::mat4 viewProj_{1.0f};
    glm::vec3 eye_{0.0f};
    Lights lights_{};
};

}  // namespace arena
