#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class GameObject;

// The crown over the current leader: keeps the offset it had from its first
// target, and is parked at resetPos with its tick off until a leader is named.
class King : public Component {
public:
    GameObject* target = nullptr;  // scene data at first (to measure the offset), then the leader's body

    void Awake() override;
    void Update() override;

    // Follows the new target from now on.
    void UpdateTarget(GameObject* newTarget);
    // Parks the crown at resetPos and stops following.
    void StopFollow();

private:
    GameObject* thisTransform = nullptr;
    glm::vec3 offset{0.0f};
};

}  // namespace arena
