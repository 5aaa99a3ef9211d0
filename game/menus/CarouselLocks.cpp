/*
 * Keeps the carousel's materials and its lock symbol in step with the skin state by comparing and
 * placing them anew in LateUpdate, with no unlock event to listen for. The skin number is the
 * shared key: it indexes models, is asked of SkinSelection, and picks the model the symbol
 * follows. The symbol's position goes from the model's local space to screen pixels and then into
 * the parent rectangle's units.
 */
#include "game/menus/CarouselLocks.h"

#include "game/menus/SkinSelection.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace arena {

void CarouselLocks::LateUpdate() {
    DimLockedModels();
    PlaceLockMark();
}

void CarouselLocks::DimLockedModels() const {
    if (openMaterial == nullptr || lockedMaterial == nullptr) {
        return;
    }
    for (size_t skin = 0; skin < models.size(); ++skin) {
        MeshRenderer* model = models[skin];
        if (model == nullptr) {
            continue;
        }
        // Unlocks happen mid-match, long after the row was built: ask every frame, it is 25 flags.
        const MaterialPtr& wanted =
            SkinSelection::SkinOpen(static_cast<int32_t>(skin)) ? openMaterial : lockedMaterial;
        // Setting the material only on a difference leaves unchanged models untouched from frame
        // to frame.
        if (model->GetMaterial() != wanted) {
            model->SetMaterial(wanted);
        }
    }
}

bool CarouselLocks::ScreenPointOf(const MeshRenderer& model, const glm::vec3& local, glm::vec2& out) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    const glm::vec3 p = camera->WorldToScreenPoint(model.Owner()->TransformPoint(local),
                                                   static_cast<float>(Screen::Width()),
                                                   static_cast<float>(Screen::Height()));
    // A point behind the camera would still project to some x and y, so depth is tested first. On
    // false, out is not written.
    if (p.z <= 0.0f) {
        return false;  // behind the camera
    }
    out = glm::vec2(p.x, p.y);
    return true;
}

void CarouselLocks::PlaceLockMark() const {
    const SkinSelection* selection = SkinSelection::Instance();
    if (lockMark == nullptr || selection == nullptr) {
        return;
    }
    // A negative selection turns into a huge size_t and fails the range test below, so one
    // comparison covers both ends.
    const auto skin = static_cast<size_t>(selection->current_selection);
    if (skin >= models.size() || models[skin] == nullptr) {
        return;
    }
    glm::vec2 screen;
    const RectTransform* parent = lockMark->ParentRect();
    const MeshRenderer& model = *models[skin];
    glm::vec3 spot = lockOffset;
    if (const Mesh* mesh = model.GetMesh().get()) {
        // Half the bounds' size scales the offset, so one setting suits models of different sizes.
        // With bounds from (-1, 0, -1) to (1, 2, 1) and an offset of (0, 0.5, 0), the spot is (0,
        // 1.5, 0). Without a mesh the offset is used as a plain local point.
        spot = mesh->BoundsCenter() + lockOffset * (mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f;
    }
    if (parent == nullptr || !ScreenPointOf(model, spot, screen)) {
        return;
    }
    // Anchored at the parent's centre: the offset from that centre, in the parent's units.
    lockMark->anchorMin = glm::vec2(0.5f);
    lockMark->anchorMax = glm::vec2(0.5f);
    lockMark->anchoredPosition = parent->ScreenToLocal(screen) - parent->LocalRect().Center();
}

}  // namespace arena
