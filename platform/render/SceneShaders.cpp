/*
 * Holds the GLSL for scene surfaces and for blob shadows, and turns it into GL programs when a
 * caller first asks for them. A scene request becomes a block of #define lines placed with one
 * shared vertex and fragment source, and the built program is cached by variant along with its
 * uniform locations. The shadow program has no variants, so it is a single lazily built object.
 * Failed builds are remembered as well, so neither kind is tried again until a release empties the
 * caches. The GL entry points must be given through Init before the first request, because
 * building dereferences them.
 */
#include "platform/render/SceneShaders.h"

#include <string>
#include <tuple>

#include "platform/render/DrawGroup.h"

namespace arena {
namespace {

// Lighting is worked out per vertex: the game's surfaces are flat or finely
// tessellated, and per-pixel lighting would triple the cost of a software-
// rendered frame for no visible gain.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in float aSlot;
uniform mat4 uViewProj;
// The materials of the draw call, four colours each: "_Color", "_UpColor", "_BottomColor", and
// "_EmissionColor" with "_Lighting" in its alpha. Every instance names its own.
uniform vec4 uMaterials[MAX_MATERIALS * 4];
uniform vec2 uHeightRange;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
#if JOINED
// Where each member of a draw group is this frame; its vertices carry the member in aUv.x.
uniform mat4 uParts[MAX_PARTS];
#endif
// A software renderer keeps every input of the pixel shader for every triangle it has binned
// until the frame is drawn, so what the material gives is folded in here and the pixels get
// as few inputs as the look needs (each one more was megabytes at phone resolution).
out vec4 vBase;      // the material's tint times the vertex colour
out vec4 vGradient;  // the vertical gradient at this height
out vec3 vLight;     // light on the surface, weighed by the material's lighting
out vec3 vSpecular;
flat out vec4 vGlow;  // emission, and in alpha how much it shines
void main() {
    int slot = int(aSlot + 0.5) * 4;
    vec4 tint = uMaterials[slot];
    vec4 up = uMaterials[slot + 1];
    vec4 bottom = uMaterials[slot + 2];
    vec4 emission = uMaterials[slot + 3];
#if JOINED
    mat4 model = uParts[int(aUv.x + 0.5)];
#else
    mat4 model = aModel;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vBase = tint * aColor;
    vGradient = mix(bottom, up, clamp((aPosition.y - uHeightRange.x) * uHeightRange.y, 0.0, 1.0));
    vLight = vec3(1.0);
    vSpecular = vec3(0.0);
#if TIER >= 1
    vec3 n = normalize(mat3(model) * aNormal);
    vLight = uAmbient + uLightColor * max(dot(n, uLightDir), 0.0);
#if TIER >= 2
    vec3 toEye = normalize(uEye - world.xyz);
    float rim = 1.0 - max(dot(n, toEye), 0.0);
    vLight += vec3(rim * rim * rim * 0.3);
#endif
#if TIER >= 3
    vec3 halfway = normalize(uLightDir + toEye);
    vSpecular = uLightColor * pow(max(dot(n, halfway), 0.0), 48.0) * 0.25;
#endif
    // A surface lit only in part ("_Lighting" below 1) keeps that much of its own colour.
    vLight = mix(vec3(1.0), vLight, emission.a);
    vSpecular *= emission.a;
#endif
    vGlow = vec4(emission.rgb, max(emission.r, max(emission.g, emission.b)));
    gl_Position = uViewProj * world;
}
)";

const char* kSceneFragment = R"(
precision mediump float;
in vec4 vBase;
in vec4 vGradient;
in vec3 vLight;
in vec3 vSpecular;
flat in vec4 vGlow;
uniform float uGlow;
out vec4 fragColor;
void main() {
    vec4 base = vBase;
#if GRADIENT
    base *= vGradient;
#endif
    vec3 colour = base.rgb;
#if TIER >= 1
    colour = base.rgb * vLight + vSpecular;
#endif
    // The picture is 8 bits a channel, so what a surface gives off (its emission) is kept in
    // the alpha channel for the bloom to find. Sunlight on a bright colour is not light of its
    // own: counted, it made the whole floor glow white under the bloom.
    float shine = 0.0;
#if EMISSION
    colour += vGlow.rgb;
    shine = vGlow.a;
#endif
    fragColor = vec4(colour, mix(1.0, clamp(shine, 0.0, 1.0), uGlow));
}
)";

// Lays each disc flat by spreading the corner over x and z only: centre (2, 0, 3) with size 0.5 in
// aDisc.w puts corner (1, -1) at (2.5, 0, 2.5).
const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aDisc;
layout(location = 2) in float aAlpha;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vAlpha;
void main() {
    vCorner = aCorner;
    vAlpha = aAlpha;
    vec3 world = aDisc.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aDisc.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full strength up to 0.35 of the radius, then a smooth fade to nothing at 1; halfway, at 0.675,
// half of vAlpha is left. Corners of the quad beyond distance 1 stay fully transparent, which
// makes the shadow round.
const char* kShadowFragment = R"(
precision mediump float;
in vec2 vCorner;
in float vAlpha;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, d));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

}  // namespace

// Orders the cache's keys. Every field that changes the defines has to be compared here, otherwise
// two variants differing only in that field would share one program.
bool SceneVariant::operator<(const SceneVariant& other) const {
    return std::tie(gradient, tier, emission, joined) <
           std::tie(other.gradient, other.tier, other.emission, other.joined);
}

SceneProgram* SceneShaders::Get(const SceneVariant& variant) {
    auto found = programs_.find(variant);
    if (found != programs_.end()) {
        // An entry whose program is not valid marks an earlier failed build, so the answer is null
        // without compiling again.
        return found->second->program.Valid() ? found->second.get() : nullptr;
    }
    auto entry = std::make_unique<SceneProgram>();
    // A gradient variant at tier Rim without emission or joining gives GRADIENT 1, TIER 2,
    // EMISSION 0, JOINED 0. The shaders test TIER with >=, so the enum's values must keep rising
    // with the amount of lighting. The array sizes come from the C++ constants, which keeps both
    // sides agreed: 16 materials make uMaterials 64 vectors long.
    const std::string defines = std::string("#define GRADIENT ") + (variant.gradient ? "1" : "0") +
                                "\n#define TIER " + std::to_string(static_cast<int>(variant.tier)) +
                                "\n#define EMISSION " + (variant.emission ? "1" : "0") +
                                "\n#define JOINED " + (variant.joined ? "1" : "0") +
                                "\n#define MAX_PARTS " + std::to_string(DrawGroup::kMaxMembers) +
                                "\n#define MAX_MATERIALS " + std::to_string(kMaxMaterials) + "\n";
    SceneProgram* raw = entry.get();
    // Stored before the build so that a failure is cached too. The map owns the program through a
    // pointer, so raw stays good after the move and when other variants are added.
    programs_[variant] = std::move(entry);
    if (!raw->program.Build(*gl_, "scene", defines, kSceneVertex, kSceneFragment)) {
        return nullptr;
    }
    const GlProgram& p = raw->program;
    // A variant may not use every uniform, for example uEye below tier Rim or uParts when not
    // joined. GL gives such names location -1 and ignores values set there, so callers need not
    // know which variant they hold.
    raw->viewProj = p.Uniform("uViewProj");
    raw->heightRange = p.Uniform("uHeightRange");
    raw->materials = p.Uniform("uMaterials[0]");
    raw->lightDir = p.Uniform("uLightDir");
    raw->lightColor = p.Uniform("uLightColor");
    raw->ambient = p.Uniform("uAmbient");
    raw->eye = p.Uniform("uEye");
    raw->glow = p.Uniform("uGlow");
    raw->parts = p.Uniform("uParts[0]");
    return raw;
}

GlProgram* SceneShaders::Shadow() {
    if (shadow_ == nullptr && !shadowFailed_) {
        shadow_ = std::make_unique<GlProgram>();
        shadowFailed_ = !shadow_->Build(*gl_, "blob shadow", "", kShadowVertex, kShadowFragment);
    }
    // After a failed build shadow_ still holds the unusable object, so the flag and not the
    // pointer decides the answer.
    return shadowFailed_ ? nullptr : shadow_.get();
}

// Destroys the programs, so pointers handed out by Get and Shadow are dangling afterwards.
// Clearing the flag together with the map lets failed builds be tried afresh.
void SceneShaders::Release() {
    programs_.clear();
    shadow_.reset();
    shadowFailed_ = false;
}

}  // namespace arena
