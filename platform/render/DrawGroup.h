#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace arena {

class Material;
class MeshRenderer;

// Renderers of one material that wear different meshes (the bodies of a match, each in its own
// skin) drawn in a single call. Instancing repeats one mesh, so the group keeps its members'
// meshes joined in one mesh instead, each vertex marked with its member (in its first texture
// coordinate: the scene shaders sample no textures), and each frame places every member on its
// own. A member that does not draw in a frame is placed nowhere (a zero placement: its triangles
// collapse to nothing). The joined mesh is made again only when a member comes, goes or changes
// its mesh. A member whose material is not the group's draws on its own, and so do members
// past the first kMaxMembers until earlier ones leave (a body's new model joins while the old
// one is still there, to be destroyed at the end of the frame).
class DrawGroup {
public:
    static constexpr int kMaxMembers = 8;  // the length of the scene shader's placement array

    DrawGroup() = default;
    DrawGroup(const DrawGroup&) = delete;
    DrawGroup& operator=(const DrawGroup&) = delete;

    // Joins renderer (once) as the last member.
    void Add(MeshRenderer* renderer);
    void Remove(const MeshRenderer* renderer);
    int MemberCount() const { return static_cast<int>(members_.size()); }
    // The material the group draws with: its first member's (null without members).
    const Material* GroupMaterial() const;

    // Starts a frame's placements (every member nowhere) once per frame number.
    void BeginFrame(uint64_t frame);
    uint64_t Frame() const { return frame_; }
    // Places renderer for this frame; false when it is not among the first kMaxMembers members
    // or wears another material (it then draws on its own).
    bool Place(const MeshRenderer& renderer, const glm::mat4& model, float depth);
    const std::array<glm::mat4, kMaxMembers>& Placements() const { return placements_; }
    int PlacedCount() const { return placed_; }
    // The nearest placed member's depth this frame.
    float NearestDepth() const { return nearest_; }

    // The members' meshes in one, member i's vertices with texture coordinate x = i.
    const Mesh& Joined();

private:
    struct Source {
        uint64_t mesh = 0;
        uint32_t version = 0;
    };
    size_t Joinable() const;  // the members the joined mesh holds
    bool JoinedIsCurrent() const;
    void Join();

    std::vector<MeshRenderer*> members_;
    std::vector<Source> joinedFrom_;
    Mesh joined_;
    bool everJoined_ = false;
    std::array<glm::mat4, kMaxMembers> placements_{};
    uint64_t frame_ = 0;
    float nearest_ = 0.0f;
    int placed_ = 0;
};

}  // namespace arena
