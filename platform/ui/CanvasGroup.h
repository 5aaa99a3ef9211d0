#pragma once

#include "platform/core/Component.h"

namespace arena {

class GameObject;

// Fades and locks a whole subtree: its alpha multiplies the colours of every
// graphic below, interactable gates every widget below, and with
// blocksRaycasts off nothing below is hit by touches. Groups above multiply
// in unless ignoreParentGroups is set. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on object and above.
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);
};

}  // namespace arena
