/*
 * Keeps each renderer in the live list from construction to destruction, and answers whether and
 * where it would draw. Group membership is two-sided: the renderer shares ownership of its group,
 * while the group is handed a plain pointer back.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/DrawGroup.h"
#include "platform/render/LiveList.h"

namespace arena {

MeshRenderer::MeshRenderer() { Register(); }

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material)
    : mesh_(std::move(mesh)), material_(std::move(material)) {
    Register();
}

MeshRenderer::~MeshRenderer() {
    // Leaves the group first, so the group is not left with a pointer to a destroyed renderer.
    SetGroup(nullptr);
    if (registered_) {
        LiveList<MeshRenderer>::Remove(
            this, slot_, [](MeshRenderer* c) -> size_t& { return c->slot_; });
    }
}

void MeshRenderer::Register() {
    if (!registered_) {
        slot_ = LiveList<MeshRenderer>::Add(this);
        registered_ = true;
    }
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() { return LiveList<MeshRenderer>::All(); }

bool MeshRenderer::WillDraw() const {
    return visible_ && !mergedAway_ && mesh_ != nullptr && material_ != nullptr && mesh_->TriangleCount() > 0 &&
           Owner() != nullptr && IsActiveAndEnabled();
}

void MeshRenderer::SetDistantMesh(MeshPtr distant, float detail) {
    distant_ = std::move(distant);
    // MeshAt compares detail times pixels with the depth: 0.02 at 1000 pixels switches beyond
    // depth 20, and 0 switches at any positive depth.
    distantDetail_ = std::max(detail, 0.0f);
}

void MeshRenderer::SetCastsBlobShadow(bool casts, float scale) {
    castsBlobShadow_ = casts;
    blobShadowScale_ = std::max(scale, 0.0f);
}

void MeshRenderer::SetGroup(std::shared_ptr<DrawGroup> group) {
    if (group_ != nullptr) {
        group_->Remove(this);
    }
    group_ = std::move(group);
    if (group_ != nullptr) {
        group_->Add(this);
    }
}

glm::mat4 MeshRenderer::LocalToWorld() const {
    return Owner() != nullptr ? Owner()->LocalToWorld() : glm::mat4(1.0f);
}

void MeshRenderer::WorldSphere(const glm::mat4& localToWorld, glm::vec3& centre, float& radius) const {
    if (mesh_ == nullptr) {
        centre = glm::vec3(localToWorld[3]);
        radius = 0.0f;
        return;
    }
    centre = glm::vec3(localToWorld * glm::vec4(mesh_->BoundsCenter(), 1.0f));
    // The longest column is the largest axis scale, so under scales of 1, 2 and 3 a radius of 1
    // becomes 3 and the sphere still encloses the mesh.
    const float scale = std::max({glm::length(glm::vec3(localToWorld[0])), glm::length(glm::vec3(localToWorld[1])),
                                  glm::length(glm::vec3(localToWorld[2]))});
    radius = mesh_->BoundsRadius() * scale;
}

}  // namespace arena
