#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Bloom.h"
#include "platform/render/DrawGroup.h"
#include "support/AllocationCounter.h"

namespace arena {
namespace {

const glm::vec4 kSky(0.2f, 0.4f, 0.6f, 1.0f);

// Three lit shapes of one material side by side, as the bodies of a match: one group draws them
// in one call and the picture is the one they make drawn one by one.
class DrawGroupRender : public RenderFixture {
protected:
    void Build() {
        camera = AddCamera(glm::vec3(0.0f, 2.0f, -8.0f), glm::vec3(0.0f), kSky);
        material = Material::Create(ShaderKind::Lit, glm::vec4(0.9f, 0.5f, 0.2f, 1.0f));
        members = {AddRenderer("ball", MeshBuilder::Sphere(0.8f), material, glm::vec3(-2.2f, 0.0f, 0.0f)),
                   AddRenderer("box", MeshBuilder::Box(glm::vec3(1.2f)), material, glm::vec3(0.0f)),
                   AddRenderer("cone", MeshBuilder::Cone(0.7f, 1.6f), material, glm::vec3(2.2f, 0.0f, 0.0f))};
        members[1]->Owner()->SetRotation(glm::angleAxis(0.6f, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    void Clear() {
        GameObject::Destroy(camera->Owner());
        for (MeshRenderer* member : members) {
            GameObject::Destroy(member->Owner());
        }
        members.clear();
        runtime.Frame(1.0f / 60.0f);
    }
    void JoinAll() {
        for (MeshRenderer* member : members) {
            member->SetGroup(group);
        }
    }
    void LeaveAll() {
        for (MeshRenderer* member : members) {
            member->SetGroup(nullptr);
        }
    }

    Camera* camera = nullptr;
    MaterialPtr material;
    std::vector<MeshRenderer*> members;
    std::shared_ptr<DrawGroup> group = std::make_shared<DrawGroup>();
};

TEST_F(DrawGroupRender, MembersOfDifferentMeshesDrawInOneCallWithTheSamePicture) {
    Build();
    const Bitmap apart = Capture(160, 90);
    const RenderStats alone = system->LastFrame();
    JoinAll();
    const Bitmap joined = Capture(160, 90);
    EXPECT_EQ(alone.batches, 3);
    EXPECT_EQ(system->LastFrame().batches, 1);
    EXPECT_EQ(system->LastFrame().triangles, alone.triangles);
    EXPECT_EQ(joined.Bytes(), apart.Bytes());

    // Moving a member moves only its part of the joined mesh.
    members[0]->Owner()->SetPosition(glm::vec3(-2.2f, 1.0f, 0.0f));
    const Bitmap movedJoined = Capture(160, 90);
    LeaveAll();
    EXPECT_EQ(movedJoined.Bytes(), Capture(160, 90).Bytes());
}

// A member that does not draw, lies outside the view, wears another material or is gone leaves
// the rest of the group's picture as it would be without the group.
TEST_F(DrawGroupRender, MembersThatDoNotDrawOrDifferAreLeftOutOfTheJoinedDraw) {
    struct Case {
        const char* what;
        void (*change)(std::vector<MeshRenderer*>&);
        int batches;
    };
    const Case cases[] = {
        {"hidden", [](std::vector<MeshRenderer*>& m) { m[1]->SetVisible(false); }, 1},
        {"inactive", [](std::vector<MeshRenderer*>& m) { m[1]->Owner()->SetActive(false); }, 1},
        {"out of view", [](std::vector<MeshRenderer*>& m) { m[1]->Owner()->SetPosition(glm::vec3(0, 0, -20)); }, 1},
        {"another material",
         [](std::vector<MeshRenderer*>& m) { m[1]->SetMaterial(Material::Create(ShaderKind::Unlit, glm::vec4(0, 1, 0, 1))); },
         2},
        {"another mesh", [](std::vector<MeshRenderer*>& m) { m[1]->SetMesh(MeshBuilder::Torus(0.6f, 0.2f)); }, 1},
        {"destroyed",
         [](std::vector<MeshRenderer*>& m) {
             GameObject::Destroy(m[1]->Owner());
             m.erase(m.begin() + 1);
             Runtime::Current()->Frame(1.0f / 60.0f);
         },
         1},
    };
    for (const Case& c : cases) {
        Build();
        JoinAll();
        Capture(160, 90);  // joined once before the change, so the change must reach the joined mesh
        c.change(members);
        const Bitmap joined = Capture(160, 90);
        EXPECT_EQ(system->LastFrame().batches, c.batches) << c.what;
        LeaveAll();
        EXPECT_EQ(joined.Bytes(), Capture(160, 90).Bytes()) << c.what;
        Clear();
    }
}

// Once the first frames have made their buffers, a frame of a group, tiles of two looks, a
// see-through pane, blob shadows and bloom takes nothing from the heap.
TEST_F(DrawGroupRender, SteadyFramesAllocateNothing) {
    Build();
    JoinAll();
    camera->Owner()->AddComponent<Bloom>();
    members[0]->SetCastsBlobShadow(true);
    const MeshPtr tile = MeshBuilder::Box(glm::vec3(1.0f));
    for (int i = 0; i < 6; ++i) {
        const glm::vec4 colour = i % 2 == 0 ? glm::vec4(0.9f, 0.9f, 1.0f, 1.0f) : glm::vec4(0.6f, 0.5f, 1.0f, 1.0f);
        AddRenderer("tile", tile, Material::Create(ShaderKind::Lit, colour),
                    glm::vec3(static_cast<float>(i) - 2.5f, -1.5f, 0.0f));
    }
    auto pane = Material::Create(ShaderKind::Unlit, glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
    pane->SetBlend(BlendMode::Alpha);
    AddRenderer("pane", MeshBuilder::Plane(glm::vec2(2.0f)), pane, glm::vec3(0.0f, 0.0f, -1.5f))
        ->Owner()
        ->SetRotation(glm::angleAxis(-1.57f, glm::vec3(1.0f, 0.0f, 0.0f)));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(system->RenderOffscreen(160, 90));
    }
    ASSERT_TRUE(system->LastFrame().bloom);
    test::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
        members[1]->Owner()->SetPosition(glm::vec3(0.0f, 0.1f * static_cast<float>(i), 0.0f));
        system->RenderOffscreen(160, 90);
    }
    EXPECT_EQ(counter.Count(), 0);
}

// A body's new model joins while the old one waits to be destroyed at the end of the frame: with
// every body replaced at once the group holds twice its room for a frame, and the new models
// must draw together once the old ones are gone.
TEST_F(DrawGroupRender, ModelsReplacedInOneFrameDrawTogetherOnceTheOldAreGone) {
    camera = AddCamera(glm::vec3(0.0f, 2.0f, -14.0f), glm::vec3(0.0f), kSky);
    material = Material::Create(ShaderKind::Lit, glm::vec4(0.9f, 0.5f, 0.2f, 1.0f));
    const auto place = [](int i) { return glm::vec3(static_cast<float>(i) * 1.5f - 5.25f, 0.0f, 0.0f); };
    for (int i = 0; i < DrawGroup::kMaxMembers; ++i) {
        members.push_back(AddRenderer("old", MeshBuilder::Box(glm::vec3(1.0f)), material, place(i)));
    }
    JoinAll();
    Capture(160, 90);
    ASSERT_EQ(system->LastFrame().batches, 1);
    for (int i = 0; i < DrawGroup::kMaxMembers; ++i) {
        GameObject::Destroy(members[static_cast<size_t>(i)]->Owner());
        members[static_cast<size_t>(i)] = AddRenderer("new", MeshBuilder::Sphere(0.6f), material, place(i));
        members[static_cast<size_t>(i)]->SetGroup(group);
    }
    EXPECT_EQ(group->MemberCount(), 2 * DrawGroup::kMaxMembers);
    runtime.Frame(1.0f / 60.0f);
    const Bitmap joined = Capture(160, 90);
    EXPECT_EQ(group->MemberCount(), DrawGroup::kMaxMembers);
    EXPECT_EQ(system->LastFrame().batches, 1);
    LeaveAll();
    EXPECT_EQ(joined.Bytes(), Capture(160, 90).Bytes());
}

}  // namespace
}  // namespace arena
