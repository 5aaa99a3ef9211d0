/*
 * Keeps a surface's colours, numbers and keywords in vectors searched by name from the front.
 * Setters overwrite an entry that is already there, so a name occurs once in its vector. Changing
 * a keyword also refreshes emission_, which lets StateKey() work without comparing strings.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <atomic>

namespace arena {
namespace {

// Counting starts at 1, so 0 is not handed out as an id; the atomic increment keeps ids distinct
// even when threads create materials at once.
uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Material::Material(ShaderKind kind, std::string name) : name_(std::move(name)), kind_(kind), id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Create(ShaderKind kind, const glm::vec4& color, std::string name) {
    auto material = std::make_shared<Material>(kind, std::move(name));
    material->SetColor("_Color", color);
    return material;
}

void Material::SetKind(ShaderKind kind) { kind_ = kind; }

void Material::SetColor(std::string_view name, const glm::vec4& color) {
    for (auto& entry : colors_) {
        if (entry.first == name) {
            entry.second = color;
            return;
        }
    }
    colors_.emplace_back(std::string(name), color);
}

glm::vec4 Material::GetColor(std::string_view name, const glm::vec4& fallback) const {
    for (const auto& entry : colors_) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    // Only colours fall back to a global value; GetFloat goes straight to the caller's fallback.
    return Shader::GetGlobalColor(name, fallback);
}

bool Material::HasColor(std::string_view name) const {
    return std::any_of(colors_.begin(), colors_.end(), [&](const auto& e) { return e.first == name; });
}

void Material::SetFloat(std::string_view name, float value) {
    for (auto& entry : floats_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& entry : floats_) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    return fallback;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) {
        keywords_.emplace_back(keyword);
    }
    // Asked again from the list rather than set from the argument, so other keywords leave the
    // flag right.
    emission_ = IsKeywordEnabled("_EMISSION");
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
    emission_ = IsKeywordEnabled("_EMISSION");
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetBlend(BlendMode blend) {
    blend_ = blend;
    // Lifts a blended material out of the opaque range: the default 2000 becomes 3000, while a
    // queue already higher, such as 3100, is kept.
    if (blend != BlendMode::Opaque && renderQueue_ < 3000) {
        renderQueue_ = 3000;
    }
}

}  // namespace arena
