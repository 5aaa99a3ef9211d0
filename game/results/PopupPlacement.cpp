#include "game/results/PopupPlacement.h"

#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {

// A popup this close to a button still reads as lying on it.
constexpr float kClearance = 8.0f;

Rect Grown(const Rect& r, float by) {
    return Rect{r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}

}  // namespace

void PopupPlacement::Awake() {
    ownScreen_ = Owner()->GetComponentInParent<UIAnimation>();
}

void PopupPlacement::LateUpdate() {
    if (spots.empty() || ShownAlpha() <= 0.0f) {
        return;
    }
    int best = 0;
    float bestArea = -1.0f;
    for (size_t i = 0; i < spots.size(); ++i) {
        PlaceAt(spots[i]);
        const float area = CoveredArea();
        if (bestArea < 0.0f || area < bestArea) {
            best = static_cast<int>(i);
            bestArea = area;
        }
        if (area <= 0.0f) {
            break;
        }
    }
    PlaceAt(spots[static_cast<size_t>(best)]);
    current_ = best;
}

// CanvasGroup::AlphaAt's answer from the groups kept between frames: the walk up the popup's
// parents, asking each object for a group, ran for both popups every frame of a match. The popup
// ticks only while it and so every object above it is active, so a group there that is active and
// enabled is one that is enabled and not destroyed, as AlphaAt counts it.
float PopupPlacement::ShownAlpha() {
    const uint64_t generation = CanvasGroup::Generation();
    if (generation != groupsGeneration_) {
        CanvasGroup::GroupsAbove(Owner(), groups_);
        groupsGeneration_ = generation;
    }
    float alpha = 1.0f;
    for (const CanvasGroup* g : groups_) {
        if (!g->IsActiveAndEnabled()) {
            continue;
        }
        alpha *= g->alpha;
        if (g->ignoreParentGroups) {
            break;
        }
    }
    return alpha;
}

void PopupPlacement::PlaceAt(const Spot& spot) {
    RectTransform::Ensure(Owner())->Place(spot.anchor, spot.position, RectTransform::Ensure(Owner())->sizeDelta);
}

float PopupPlacement::CoveredArea() {
    // Measured at full size: a popup popping in must not jump once it has grown.
    const glm::vec3 scale = Owner()->LocalScale();
    Owner()->SetLocalScale(glm::vec3(1.0f));
    const Rect popup = RectTransform::Ensure(Owner())->ScreenRect();
    Owner()->SetLocalScale(scale);
    return CoveredAt(popup);
}

float PopupPlacement::CoveredAt(const Rect& popup) {
    float area = 0.0f;
    for (const UIAnimation* screen : UIManager::uiAnim()) {
        if (screen == nullptr || screen == ownScreen_ || !screen->IsShown()) {
            continue;
        }
        buttons_.clear();
        screen->Owner()->GetComponentsInChildren(buttons_);
        for (const Button* button : buttons_) {
            if (!button->IsInteractable()) {
                continue;  // a locked button is not one the player can use now
            }
            const Rect covered = Grown(RectTransform::Ensure(button->Owner())->ScreenRect(), kClearance).Intersect(popup);
            area += covered.width * covered.height;
        }
    }
    return area;
}

}  // namespace arena
