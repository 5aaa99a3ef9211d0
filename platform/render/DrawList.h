#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

class DrawGroup;
class Material;
class Mesh;
class MeshRenderer;

// One renderer's draw in a frame.
struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    float depth;  // distance from the camera along the view
    const DrawGroup* group = nullptr;  // set: mesh is the group's joined mesh, placed by the group
    uint32_t gathered = 0;              // place among the transparent items as gathered
};

// One blob shadow: a soft dark disc lying on the ground.
struct ShadowItem {
    glm::vec3 position;
    float radius;
    float alpha;
};

// The frame's work gathered from every live MeshRenderer: what is in view,
// sorted so that one mesh under materials of one program and blending sits in
// a run (opaque) or back to front (transparent), and the blob shadows. The members of a
// DrawGroup in view make one item of the group's joined mesh.
class DrawList {
public:
    // Finds the ground height below a point; false when there is no ground there (a hole).
    using GroundQuery = std::function<bool(const glm::vec3& from, float& groundY)>;

    // Gathers the frame for the camera (viewProj, position, forward); culls by bounding sphere when cull is set.
    // pixelsAtDepthOne: how many pixels of the picture a unit of world size covers at a depth of one,
    // which picks each renderer's distant mesh where it has one (0: never).
    void Build(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward, bool cull,
               const GroundQuery& ground, float pixelsAtDepthOne = 0.0f);

    const std::vector<DrawItem>& Opaque() const { return opaque_; }
    const std::vector<DrawItem>& Transparent() const { return transparent_; }
    const std::vector<ShadowItem>& Shadows() const { return shadows_; }
    int Visible() const { return visible_; }
    int Culled() const { return culled_; }

    // Renderers that would draw this frame, without gathering anything (the null back end).
    static int CountVisible();

private:
    void AddShadow(const MeshRenderer& renderer, const glm::mat4& model, const GroundQuery& ground);
    void AddGroups();
    void Sort();

    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<ShadowItem> shadows_;
    std::vector<DrawGroup*> groups_;
    int visible_ = 0;
    int culled_ = 0;
};

}  // namespace arena
