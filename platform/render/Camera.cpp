#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/LiveList.h"

namespace arena {

Camera::Camera() { slot_ = LiveList<Camera>::Add(this); }

Camera::~Camera() {
    LiveList<Camera>::Remove(this, slot_, [](Camera* c) -> size_t& { return c->slot_; });
}

const std::vector<Camera*>& Camera::Live() { return LiveList<Camera>::All(); }

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
    nearClip_ = std::max(nearClip, 0.001f);
    farClip_ = farClip;
    if (farClip_ <= nearClip_) {
        Log::Line("Camera: far clip not beyond the near clip; using near + 1000");
        farClip_ = nearClip_ + 1000.0f;
    }
}

void Camera::SetMsaaSamples(int samples) { msaaSamples_ = std::clamp(samples, 1, 16); }

glm::mat4 Camera::ViewMatrix() const {
    glm::mat4 world(1.0f);
    if (Owner() != nullptr) {
        const GameObject* o = Owner();
        world = glm::translate(glm::mat4(1.0f), o->Position()) * glm::mat4_cast(o->Rotation());
    }
    // GL looks down -z; our cameras look down +z with x to the right, which is a mirror of GL's view space.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView_), std::max(aspect, 1e-4f), nearClip_, farClip_);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float width, float height) const {
    return ProjectionFor(width, height).ToScreen(world);
}

namespace {

// The entries a perspective leaves zero in the rows of clip x, y and w, and its -1 taking -z into w.
bool IsPerspective(const glm::mat4& m) {
    return m[1][0] == 0.0f && m[2][0] == 0.0f && m[3][0] == 0.0f && m[0][1] == 0.0f && m[2][1] == 0.0f &&
           m[3][1] == 0.0f && m[0][3] == 0.0f && m[1][3] == 0.0f && m[3][3] == 0.0f && m[2][3] == -1.0f;
}

}  // namespace

Camera::Projection Camera::ProjectionFor(float width, float height) const {
    const glm::mat4 clip = ProjectionMatrix(width / std::max(height, 1.0f));
    return Projection{ViewMatrix(), clip, width, height, IsPerspective(clip)};
}

glm::vec3 Camera::Projection::ToScreen(const glm::vec3& world) const {
    const glm::vec4 inView = view * glm::vec4(world, 1.0f);
    // The full product only adds products with those zeros, which change no bit of x, y or
    // w (at most the sign of a zero), so a perspective takes three operations instead of 28.
    const glm::vec4 inClip = perspective ? glm::vec4(clip[0][0] * inView.x, clip[1][1] * inView.y, 0.0f, -inView.z)
                                         : clip * inView;
    const float depth = -inView.z;
    if (std::abs(inClip.w) < 1e-6f) {
        return glm::vec3(0.0f, 0.0f, depth);
    }
    const glm::vec2 ndc = glm::vec2(inClip) / inClip.w;
    return glm::vec3((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, depth);
}

Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* camera : Live()) {
        if (camera->Owner() == nullptr || !camera->IsActiveAndEnabled()) {
            continue;
        }
        if (camera->Owner()->Tag() == "MainCamera") {
            return camera;
        }
        if (fallback == nullptr) {
            fallback = camera;
        }
    }
    return fallback;
}

}  // namespace arena
