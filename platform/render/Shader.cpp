/*
 * Keeps the named global colours and the level-of-detail cap in the current runtime's state, so
 * another runtime made current has its own values. The cap does nothing by itself; it takes effect
 * when TierFor is asked for a lighting tier.
 */
#include "platform/render/Shader.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"

namespace arena {
namespace {

// Above the highest threshold in TierFor, so lit kinds start at full lighting.
constexpr int kDefaultLod = 600;

struct GlobalState {
    // Searched linearly by name; SetGlobalColor overwrites an existing entry, so each name appears
    // once.
    std::vector<std::pair<std::string, glm::vec4>> colors;
    int maximumLod = kDefaultLod;
};

GlobalState& Globals() { return Runtime::CurrentState().Get<GlobalState>(); }

}  // namespace

void Shader::SetGlobalColor(std::string_view name, const glm::vec4& color) {
    for (auto& entry : Globals().colors) {
        if (entry.first == name) {
            entry.second = color;
            return;
        }
    }
    Globals().colors.emplace_back(std::string(name), color);
}

glm::vec4 Shader::GetGlobalColor(std::string_view name, const glm::vec4& fallback) {
    for (const auto& entry : Globals().colors) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    return fallback;
}

bool Shader::HasGlobalColor(std::string_view name) {
    for (const auto& entry : Globals().colors) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

void Shader::SetGlobalMaximumLOD(int lod) { Globals().maximumLod = lod; }

int Shader::GlobalMaximumLOD() { return Globals().maximumLod; }

LightingTier Shader::TierFor(ShaderKind kind) {
    if (kind == ShaderKind::Unlit) {
        return LightingTier::Unlit;
    }
    // Each threshold is inclusive: 300 gives Full, 299 Rim, 249 Diffuse and 199 Unlit.
    const int lod = Globals().maximumLod;
    if (lod >= 300) {
        return LightingTier::Full;
    }
    if (lod >= 250) {
        return LightingTier::Rim;
    }
    if (lod >= 200) {
        return LightingTier::Diffuse;
    }
    return LightingTier::Unlit;
}

}  // namespace arena
