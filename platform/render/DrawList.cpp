#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>

#include "platform/render/DrawGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace arena {
namespace {

// How high above the ground a shadow caster may be before its blob has faded out.
constexpr float kShadowFadeHeight = 8.0f;
constexpr float kShadowAlpha = 0.45f;
constexpr float kShadowLift = 0.02f;

// Every build of any list has its own number, so a group shared by two lists starts afresh in each.
uint64_t gBuildCount = 0;

std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) {
        p /= glm::length(glm::vec3(p));
    }
    return planes;
}

bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
            return true;
        }
    }
    return false;
}

bool OpaqueOrder(const DrawItem& a, const DrawItem& b) {
    if (a.material->RenderQueue() != b.material->RenderQueue()) {
        return a.material->RenderQueue() < b.material->RenderQueue();
    }
    // Program and blending first, then the mesh: one mesh under materials that differ only in
    // their colours makes one run, which the renderer draws in one call.
    if (a.material->StateKey() != b.material->StateKey()) {
        return a.material->StateKey() < b.material->StateKey();
    }
    if (a.mesh->Id() != b.mesh->Id()) {
        return a.mesh->Id() < b.mesh->Id();
    }
    if (a.material->Id() != b.material->Id()) {
        return a.material->Id() < b.material->Id();
    }
    return a.depth < b.depth;
}

// Back to front; at equal depth in the order gathered. A sort that keeps order by itself
// (stable_sort) takes a buffer from the heap every frame.
bool TransparentOrder(const DrawItem& a, const DrawItem& b) {
    if (a.material->RenderQueue() != b.material->RenderQueue()) {
        return a.material->RenderQueue() < b.material->RenderQueue();
    }
    if (a.depth != b.depth) {
        return a.depth > b.depth;
    }
    return a.gathered < b.gathered;
}

}  // namespace

void DrawList::Build(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward, bool cull,
                     const GroundQuery& ground, float pixelsAtDepthOne) {
    opaque_.clear();
    transparent_.clear();
    shadows_.clear();
    groups_.clear();
    const uint64_t build = ++gBuildCount;
    visible_ = 0;
    culled_ = 0;
    const auto planes = FrustumPlanes(viewProj);
    for (const MeshRenderer* renderer : MeshRenderer::Live()) {
        if (!renderer->WillDraw()) {
            continue;
        }
        visible_++;
        const glm::mat4 model = renderer->LocalToWorld();
        if (renderer->CastsBlobShadow()) {
            AddShadow(*renderer, model, ground);
        }
        glm::vec3 centre;
        float radius = 0.0f;
        renderer->WorldSphere(model, centre, radius);
        if (cull && OutsideFrustum(planes, centre, radius)) {
            culled_++;
            continue;
        }
        const float depth = glm::dot(centre - eye, forward);
        DrawGroup* group = renderer->Group();
        if (group != nullptr) {
            if (group->Frame() != build) {
                group->BeginFrame(build);
                groups_.push_back(group);
            }
            if (group->Place(*renderer, model, depth)) {
                continue;
            }
        }
        const DrawItem item{renderer->MeshAt(depth, pixelsAtDepthOne), renderer->GetMaterial().get(), model, depth};
        (item.material->Transparent() ? transparent_ : opaque_).push_back(item);
    }
    AddGroups();
    Sort();
}

// After every renderer: a group's item stands for all of its members placed this frame.
void DrawList::AddGroups() {
    for (DrawGroup* group : groups_) {
        const Material* material = group->GroupMaterial();
        if (group->PlacedCount() == 0 || material == nullptr) {
            continue;
        }
        const DrawItem item{&group->Joined(), material, glm::mat4(1.0f), group->NearestDepth(), group};
        (material->Transparent() ? transparent_ : opaque_).push_back(item);
    }
}

void DrawList::Sort() {
    std::sort(opaque_.begin(), opaque_.end(), OpaqueOrder);
    for (size_t i = 0; i < transparent_.size(); ++i) {
        transparent_[i].gathered = static_cast<uint32_t>(i);
    }
    std::sort(transparent_.begin(), transparent_.end(), TransparentOrder);
}

void DrawList::AddShadow(const MeshRenderer& renderer, const glm::mat4& model, const GroundQuery& ground) {
    const Mesh& mesh = *renderer.GetMesh();
    const glm::vec3 bottom = glm::vec3(model * glm::vec4(mesh.BoundsCenter().x, mesh.BoundsMin().y,
                                                         mesh.BoundsCenter().z, 1.0f));
    float groundY = 0.0f;
    if (ground && !ground(bottom, groundY)) {
        return;
    }
    const float height = bottom.y - groundY;
    if (height < -0.25f || height > kShadowFadeHeight) {
        return;
    }
    const float fade = 1.0f - std::clamp(height / kShadowFadeHeight, 0.0f, 1.0f);
    const glm::vec3 extent = mesh.BoundsMax() - mesh.BoundsMin();
    const float sx = glm::length(glm::vec3(model[0])) * extent.x;
    const float sz = glm::length(glm::vec3(model[2])) * extent.z;
    const float radius = 0.5f * std::max(sx, sz) * renderer.BlobShadowScale() * (0.7f + 0.3f * fade);
    if (radius <= 0.0f) {
        return;
    }
    shadows_.push_back({glm::vec3(bottom.x, groundY + kShadowLift, bottom.z), radius, kShadowAlpha * fade});
}

int DrawList::CountVisible() {
    int count = 0;
    for (const MeshRenderer* renderer : MeshRenderer::Live()) {
        if (renderer->WillDraw()) {
            count++;
        }
    }
    return count;
}

}  // namespace arena
