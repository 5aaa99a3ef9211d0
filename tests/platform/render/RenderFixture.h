/*
 * Gives render tests a runtime, a render system and an offscreen context, with helpers that build
 * a scene and read it back as a bitmap. SetUp() prepares all three, a test then adds a camera and
 * renderers, and Capture() draws the scene on request. Near() compares a pixel read back with an
 * expected colour, usually one converted by Bytes().
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/app/OffscreenRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"

namespace arena {

// A runtime with a RenderSystem on a real offscreen GL context; every test
// using it is skipped where no context can be made.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        system = runtime.AddSystem(std::make_unique<RenderSystem>());
        // Frames are drawn when a test captures, so LastFrame() belongs to that capture.
        system->SetAutoRender(false);
        offscreen = std::make_unique<OffscreenRenderer>(*system);
        if (!offscreen->Available()) {
            // Skipping in SetUp() keeps the test body from running; TearDown() still runs.
            GTEST_SKIP() << "no OpenGL ES 3.0 context can be created here (offscreen video driver missing)";
        }
    }
    void TearDown() override {
        // The renderer refers to the system, so it goes while the runtime still holds that system.
        offscreen.reset();
    }

    // A camera at position looking at target; no MSAA unless asked, so pixels are exact.
    Camera* AddCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec4& background) {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->SetPosition(position);
        object->SetRotation(LookRotation(target - position));
        Camera* camera = object->AddComponent<Camera>();
        camera->SetBackgroundColor(background);
        camera->SetAllowMSAA(false);
        return camera;
    }

    static glm::quat LookRotation(const glm::vec3& direction) {
        const glm::vec3 d = glm::normalize(direction);
        // Near the vertical, +y is almost parallel to the direction and gives no usable right
        // axis, so +z takes over as up.
        const glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        return glm::quatLookAtLH(d, up);
    }

    MeshRenderer* AddRenderer(const std::string& name, MeshPtr mesh, MaterialPtr material, const glm::vec3& position) {
        GameObject* object = GameObject::Create(name);
        object->SetPosition(position);
        return object->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }

    Bitmap Capture(int width = 90, int height = 160) {
        Bitmap picture;
        // A failed capture fails the test but does not stop it; the bitmap is returned regardless.
        EXPECT_TRUE(offscreen->Capture(width, height, picture));
        return picture;
    }

    // Clamps before scaling, so colours past 1 become 255 and do not wrap; 0.2 becomes 51.
    static glm::u8vec4 Bytes(const glm::vec4& c) { return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

    Runtime runtime;
    RenderSystem* system = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen;
};

// Channel-wise closeness of two pixels.
inline ::testing::AssertionResult Near(const glm::u8vec4& actual, const glm::u8vec4& expected, int tolerance = 2) {
    // Red, green and blue only: alpha is not compared.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(actual[c]) - static_cast<int>(expected[c])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") expected ("
                   << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace arena
