#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace arena {
namespace {

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A projection taken once places points exactly where the full matrix products put them, for
// turned and moved cameras, points behind the camera and ones far off the picture. The
// perspective's short form must agree to the bit, or reports measured through it would drift.
TEST(CameraProjection, PlacesPointsExactlyAsTheFullMatrixProductsDo) {
    Runtime rt;
    Camera* camera = GameObject::Create("camera")->AddComponent<Camera>();
    const struct {
        glm::vec3 position;
        glm::vec3 eulerDegrees;
        float fieldOfView;
    } cameras[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f},
        {{3.5f, 25.0f, -50.0f}, {22.0f, 0.0f, 0.0f}, 90.0f},
        {{-7.25f, 12.0f, 9.0f}, {35.0f, 140.0f, 5.0f}, 40.0f},
    };
    std::vector<glm::vec3> points;
    for (int i = 0; i < 200; ++i) {
        const float t = static_cast<float>(i);
        points.emplace_back(std::sin(t * 1.7f) * 60.0f, std::cos(t * 0.9f) * 20.0f, std::sin(t * 0.31f) * 80.0f);
    }
    for (const auto& c : cameras) {
        camera->Owner()->SetPosition(c.position);
        camera->Owner()->SetRotation(glm::quat(glm::radians(c.eulerDegrees)));
        camera->SetFieldOfView(c.fieldOfView);
        const Camera::Projection picture = camera->ProjectionFor(1080.0f, 1920.0f);
        ASSERT_TRUE(picture.perspective);
        const glm::mat4 view = camera->ViewMatrix();
        const glm::mat4 clip = camera->ProjectionMatrix(1080.0f / 1920.0f);
        for (const glm::vec3& p : points) {
            const glm::vec4 v = view * glm::vec4(p, 1.0f);
            const glm::vec4 k = clip * v;
            const glm::vec2 ndc = glm::vec2(k) / k.w;
            const glm::vec3 full = std::abs(k.w) < 1e-6f
                                       ? glm::vec3(0.0f, 0.0f, -v.z)  // in the camera's own plane
                                       : glm::vec3((ndc.x * 0.5f + 0.5f) * 1080.0f,
                                                   (ndc.y * 0.5f + 0.5f) * 1920.0f, -v.z);
            EXPECT_TRUE(SameBits(picture.ToScreen(p), full)) << p.x << "," << p.y << "," << p.z;
            EXPECT_TRUE(SameBits(camera->WorldToScreenPoint(p, 1080.0f, 1920.0f), full));
        }
    }
}

}  // namespace
}  // namespace arena
