/*
 * Runs the render system with no GL context and checks what it still reports: the camera,
 * background and renderers a frame would have used, with no draw calls. A second test follows the
 * choice of main camera as candidates drop out. In both, the Runtime is declared before the
 * objects are created.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace arena {
namespace {

// Without a GL context the system records each frame's request and draws nothing.
TEST(HeadlessRender, NullBackEndRecordsWhatWouldBeDrawn) {
    Runtime runtime;
    RenderSystem* system = runtime.AddSystem(std::make_unique<RenderSystem>());
    GameObject* cameraObject = GameObject::Create("Main Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    cameraObject->AddComponent<Bloom>()->SetEnabled(false);
    const MeshPtr box = MeshBuilder::Box(glm::vec3(1.0f));
    const MaterialPtr material = Material::Create(ShaderKind::Lit, glm::vec4(1.0f));
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i) {
        renderers.push_back(GameObject::Create("box")->AddComponent<MeshRenderer>(box, material));
    }
    // Of the five boxes one is hidden and one sits on an inactive object, and the renderer made
    // below has no mesh, so 5 - 1 - 1 = 3 count as visible.
    renderers[0]->SetVisible(false);
    renderers[1]->Owner()->SetActive(false);
    GameObject::Create("no mesh")->AddComponent<MeshRenderer>();

    runtime.Frame(1.0f / 60.0f);
    runtime.Frame(1.0f / 60.0f);
    const RenderStats& stats = system->LastFrame();
    EXPECT_FALSE(system->HasGl());
    EXPECT_FALSE(stats.gpu);
    EXPECT_EQ(stats.frame, 2);
    EXPECT_TRUE(stats.hasCamera);
    EXPECT_EQ(stats.background, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(stats.visibleRenderers, 3);
    EXPECT_FALSE(stats.bloom);
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(stats.triangles, 0);

    Bitmap picture;
    // Asking for a picture without GL must fail with exactly one log line and leave the bitmap
    // empty.
    const int lines = Log::LineCount();
    EXPECT_FALSE(system->RenderToImage(64, 64, picture));
    EXPECT_EQ(Log::LineCount(), lines + 1);
    EXPECT_TRUE(picture.Empty());
}

TEST(HeadlessRender, MainCameraPrefersTheTaggedOne) {
    Runtime runtime;
    Camera* first = GameObject::Create("first")->AddComponent<Camera>();
    GameObject* tagged = GameObject::Create("tagged");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->AddComponent<Camera>();
    // The tagged camera wins although it was created second. An inactive object rules its camera
    // out just as a disabled component does, and with neither left the answer is null, which
    // callers must expect.
    EXPECT_EQ(Camera::Main(), main);
    tagged->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace arena
