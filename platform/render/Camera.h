#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

// A perspective camera at its object's placement. It looks along its local +z
// with +y up and +x to the right of the picture (the scenes are authored that
// way). The main camera is the one the RenderSystem draws the scene through.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }
    // Clip distances; a far plane not beyond the near one is pushed out (with a log line).
    void SetClipPlanes(float nearClip, float farClip);
    // The colour the picture is cleared to.
    const glm::vec4& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const glm::vec4& color) { backgroundColor_ = color; }
    // Multisample anti-aliasing: allowed or not, and the sample count asked for (the device may give fewer).
    bool AllowMSAA() const { return allowMSAA_; }
    void SetAllowMSAA(bool allow) { allowMSAA_ = allow; }
    int MsaaSamples() const { return msaaSamples_; }
    void SetMsaaSamples(int samples);

    // World-to-camera and camera-to-clip matrices for a picture of that aspect (width / height).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point in picture pixels (x right, y up from the bottom left) and its distance along the view; z < 0 is behind.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, float width, float height) const;
    // Both matrices of one picture size, taken once to place many points while the camera
    // stands still (each WorldToScreenPoint call builds them anew).
    struct Projection {
        glm::mat4 view;
        glm::mat4 clip;
        float width;
        float height;
        bool perspective;  // clip has a perspective's zeros: it only scales x and y, and w is -z
        // The same as WorldToScreenPoint, to the bit.
        glm::vec3 ToScreen(const glm::vec3& world) const;
    };
    Projection ProjectionFor(float width, float height) const;

    // The camera the scene is drawn through: the first enabled one on an active
    // object tagged "MainCamera", else the first enabled one at all; null when none.
    static Camera* Main();
    static const std::vector<Camera*>& Live();

private:
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    glm::vec4 backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    bool allowMSAA_ = true;
    int msaaSamples_ = 4;
    size_t slot_ = 0;
};

}  // namespace arena
