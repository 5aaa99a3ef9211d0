#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

enum class LightType {
    Directional,  // parallel light shining along the object's local +z
    Ambient,      // light from everywhere, added to every lit surface
};

// A scene light. The lit shaders use the brightest enabled directional light
// and the sum of the enabled ambient ones; with none, a soft default set-up.
class Light : public Component {
public:
    explicit Light(LightType type = LightType::Directional);
    ~Light() override;

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const glm::vec3& Color() const { return color_; }
    void SetColor(const glm::vec3& color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // The world direction the light travels (directional lights).
    glm::vec3 Direction() const;

    static const std::vector<Light*>& Live();

private:
    LightType type_;
    glm::vec3 color_{1.0f};
    float intensity_ = 1.0f;
    size_t slot_ = 0;
};

}  // namespace arena
