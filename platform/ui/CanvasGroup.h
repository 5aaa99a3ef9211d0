#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace arena {

class GameObject;

// Fades and locks a whole subtree: its alpha multiplies the colours of every
// graphic below, interactable gates every widget below, and with
// blocksRaycasts off nothing below is hit by touches. Groups above multiply
// in unless ignoreParentGroups is set. A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on object and above.
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);
    // Every group on object and above, nearest first (out is cleared first), whatever their
    // flags, which may change while the list is kept.
    static void GroupsAbove(const GameObject* object, std::vector<const CanvasGroup*>& out);
    // Changes whenever a group is made or destroyed or an object changes parents, so a list
    // from GroupsAbove stays right while Generation() is unchanged.
    static uint64_t Generation();

private:
    static uint64_t& Made();
};

}  // namespace arena
