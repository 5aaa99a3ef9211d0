#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Shader.h"

namespace arena {

// How a surface combines with what is behind it.
enum class BlendMode { Opaque, Alpha, Additive };

// A surface description shared by every renderer that uses it: a shader kind,
// colour and number properties by name, keywords and a blend mode. Changing a
// shared material changes every renderer that holds it (one call recolours a
// whole floor). Properties the shaders read: "_Color" (main tint, white by
// default), "_UpColor" and "_BottomColor" (gradient), "_EmissionColor" (with the
// keyword "_EMISSION"), and the number "_Lighting" (0 flat .. 1 fully lit).
class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, std::string name = "");
    // A shared material of that kind with "_Color" set.
    static std::shared_ptr<Material> Create(ShaderKind kind, const glm::vec4& color, std::string name = "");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ShaderKind Kind() const { return kind_; }
    void SetKind(ShaderKind kind);

    // Colour properties by name.
    void SetColor(std::string_view name, const glm::vec4& color);
    // The material's colour of that name, else the global colour of that name, else fallback.
    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const;
    bool HasColor(std::string_view name) const;
    // Number properties by name.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;

    // Shader keywords: named switches the shaders (and game code) can test.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend);
    // Materials draw in ascending queue order; transparent ones after all opaque ones.
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool Transparent() const { return blend_ != BlendMode::Opaque; }

    // What picks the program and the blending it is drawn with (kind, the "_EMISSION" keyword,
    // blend mode): renderers of one mesh whose materials have equal keys share a draw call.
    uint32_t StateKey() const {
        return static_cast<uint32_t>(kind_) << 8 | (emission_ ? 1u << 4 : 0u) | static_cast<uint32_t>(blend_);
    }

    // A number unique to this material for the process' life.
    uint64_t Id() const { return id_; }

private:
    std::string name_;
    ShaderKind kind_;
    BlendMode blend_ = BlendMode::Opaque;
    int renderQueue_ = 2000;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::string> keywords_;
    bool emission_ = false;  // "_EMISSION" is among the keywords
    uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace arena
