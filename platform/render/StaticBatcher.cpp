/*
 * Groups the drawn renderers by material and bakes each group of two or more into a single mesh,
 * leaving a material used once as it is.
 */
#include "platform/render/StaticBatcher.h"

#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

int StaticBatcher::Combine(GameObject* root) {
    if (root == nullptr) {
        Log::Line("StaticBatcher: nothing to combine (no object)");
        return 0;
    }
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers);
    std::map<uint64_t, std::vector<MeshRenderer*>> byMaterial;
    // Remembers the order in which materials were first met, so the combined children are created
    // in hierarchy order instead of the map's order by id.
    std::vector<uint64_t> order;
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->WillDraw()) {
            continue;
        }
        auto& group = byMaterial[renderer->GetMaterial()->Id()];
        if (group.empty()) {
            order.push_back(renderer->GetMaterial()->Id());
        }
        group.push_back(renderer);
    }
    // Takes world space back into root's space: with root at x = 10 and a renderer at x = 12,
    // unrotated and unscaled, its mesh lands at x = 2.
    const glm::mat4 toRoot = glm::inverse(root->LocalToWorld());
    int merged = 0;
    for (uint64_t id : order) {
        const auto& group = byMaterial[id];
        if (group.size() < 2) {
            continue;
        }
        auto mesh = std::make_shared<Mesh>();
        for (MeshRenderer* renderer : group) {
            mesh->Append(*renderer->GetMesh(), toRoot * renderer->LocalToWorld());
            renderer->SetMergedAway(true);
        }
        mesh->Compact();
        GameObject* holder = GameObject::Create("Combined Mesh", root);
        holder->AddComponent<MeshRenderer>(mesh, group.front()->GetMaterial());
        merged += static_cast<int>(group.size());
    }
    return merged;
}

}  // namespace arena
