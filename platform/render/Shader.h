#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace arena {

// What a material's surface does; each kind is one shader program family.
enum class ShaderKind {
    Unlit,              // _Color times the vertex colour, no lighting
    Lit,                // _Color times the vertex colour, lit by the scene's lights
    VerticalGradient,   // _BottomColor at the mesh's lowest point blending to _UpColor at its top, softly lit
};

// How far a kind's lighting goes under the current shader level of detail.
enum class LightingTier { Unlit = 0, Diffuse = 1, Rim = 2, Full = 3 };

// Colours every shader may read by name ("_BottomColor"), and the level of
// detail that caps how much work the lit shaders do. Process-wide state.
class Shader {
public:
    // Sets a global colour; a material's own colour of the same name takes precedence.
    static void SetGlobalColor(std::string_view name, const glm::vec4& color);
    // The global colour of that name, or fallback when none was set.
    static glm::vec4 GetGlobalColor(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f));
    static bool HasGlobalColor(std::string_view name);

    // The maximum shader level of detail: 300 and above lights fully (diffuse, rim,
    // specular), 250 drops the specular, 200 keeps diffuse only, below 200 nothing is lit.
    static void SetGlobalMaximumLOD(int lod);
    static int GlobalMaximumLOD();
    // The tier a shader kind runs at under the current level of detail.
    static LightingTier TierFor(ShaderKind kind);
};

}  // namespace arena
