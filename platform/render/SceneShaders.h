#pragma once

#include <map>
#include <memory>

#include "platform/render/GlProgram.h"
#include "platform/render/Shader.h"

namespace arena {

// A scene program and the locations of its uniforms.
struct SceneProgram {
    GlProgram program;
    GLint viewProj = -1;
    GLint heightRange = -1;
    GLint materials = -1;  // the draw call's materials, kMaxMaterials x 4 colours
    GLint lightDir = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    GLint eye = -1;
    GLint glow = -1;
    GLint parts = -1;      // a joined mesh's member placements
    long boundFrame = -1;  // the frame whose camera and lights are already set
};

// The variant of a scene program: shader kind, lighting tier, emission, and whether it draws a
// group's joined mesh (each vertex placed by its member) instead of instances of one mesh.
struct SceneVariant {
    bool gradient;
    LightingTier tier;
    bool emission;
    bool joined = false;
    bool operator<(const SceneVariant& other) const;
};

// Builds scene programs on first use, one per variant, and the blob shadow
// program. Owns them; the context must be current.
class SceneShaders {
public:
    // The most materials one draw call carries.
    static constexpr int kMaxMaterials = 16;

    void Init(const GlApi& gl) { gl_ = &gl; }
    // The program of the variant, or null when it failed to build (logged once).
    SceneProgram* Get(const SceneVariant& variant);
    // The blob shadow program (uniform "uViewProj"), or null when it failed to build.
    GlProgram* Shadow();
    void Release();

private:
    const GlApi* gl_ = nullptr;
    std::map<SceneVariant, std::unique_ptr<SceneProgram>> programs_;
    std::unique_ptr<GlProgram> shadow_;
    bool shadowFailed_ = false;
};

}  // namespace arena
