/*
 * Merges the meshes of several renderers into one and keeps a matrix for each, so that one draw
 * can put them all in their own places. A member's index in members_ ties the parts together: Join
 * writes it into the vertices, Place stores the matrix under it and JoinedIsCurrent compares mesh
 * ids and versions by it. A frame runs BeginFrame, then Place for the renderers in view, then
 * Joined, which rebuilds the merged mesh when its sources have changed.
 */
#include "platform/render/DrawGroup.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace arena {

void DrawGroup::Add(MeshRenderer* renderer) {
    if (std::find(members_.begin(), members_.end(), renderer) == members_.end()) {
        members_.push_back(renderer);
    }
}

size_t DrawGroup::Joinable() const { return std::min(members_.size(), static_cast<size_t>(kMaxMembers)); }

void DrawGroup::Remove(const MeshRenderer* renderer) {
    const auto found = std::find(members_.begin(), members_.end(), renderer);
    if (found != members_.end()) {
        members_.erase(found);
    }
}

const Material* DrawGroup::GroupMaterial() const {
    return members_.empty() ? nullptr : members_.front()->GetMaterial().get();
}

void DrawGroup::BeginFrame(uint64_t frame) {
    // frame_ starts at 0, so frame numbers have to start above that; DrawList's first build is 1.
    if (frame_ == frame) {
        return;
    }
    frame_ = frame;
    placements_.fill(glm::mat4(0.0f));
    nearest_ = 0.0f;
    placed_ = 0;
}

bool DrawGroup::Place(const MeshRenderer& renderer, const glm::mat4& model, float depth) {
    if (renderer.GetMaterial().get() != GroupMaterial()) {
        return false;
    }
    const auto joinable = members_.begin() + static_cast<std::ptrdiff_t>(Joinable());
    const auto found = std::find(members_.begin(), joinable, &renderer);
    if (found == joinable) {
        return false;
    }
    placements_[static_cast<size_t>(found - members_.begin())] = model;
    // The first placement replaces nearest_ outright: the minimum of the reset value 0 and a depth
    // of 5 would stay 0.
    nearest_ = placed_ == 0 ? depth : std::min(nearest_, depth);
    placed_++;
    return true;
}

bool DrawGroup::JoinedIsCurrent() const {
    // An empty group already matches its empty record in size, so everJoined_ is what makes the
    // first call run Join.
    if (!everJoined_ || joinedFrom_.size() != Joinable()) {
        return false;
    }
    for (size_t i = 0; i < joinedFrom_.size(); ++i) {
        const Mesh* mesh = members_[i]->GetMesh().get();
        const Source now = mesh != nullptr ? Source{mesh->Id(), mesh->Version()} : Source{};
        if (now.mesh != joinedFrom_[i].mesh || now.version != joinedFrom_[i].version) {
            return false;
        }
    }
    return true;
}

void DrawGroup::Join() {
    joined_.Positions().clear();
    joined_.Normals().clear();
    joined_.Colors().clear();
    joined_.Uvs().clear();
    joined_.Indices().clear();
    joined_.Changed();
    joinedFrom_.clear();
    for (size_t i = 0; i < Joinable(); ++i) {
        const Mesh* mesh = members_[i]->GetMesh().get();
        // Recorded even without a mesh, so that entry i stays member i and the sizes agree in
        // JoinedIsCurrent.
        joinedFrom_.push_back(mesh != nullptr ? Source{mesh->Id(), mesh->Version()} : Source{});
        if (mesh == nullptr) {
            continue;
        }
        const size_t first = joined_.Uvs().size();
        joined_.Append(*mesh);
        std::vector<glm::vec2>& uvs = joined_.Uvs();
        for (size_t v = first; v < uvs.size(); ++v) {
            uvs[v] = glm::vec2(static_cast<float>(i), 0.0f);
        }
    }
    joined_.Changed();
    joined_.Compact();
    everJoined_ = true;
}

const Mesh& DrawGroup::Joined() {
    if (!JoinedIsCurrent()) {
        Join();
    }
    return joined_;
}

}  // namespace arena
