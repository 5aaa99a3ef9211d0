#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class GameObject;

// Keeps a fixed offset from a target object: the offset it had when created.
class ObjectFollow : public Component {
public:
    GameObject* target = nullptr;  // scene data

    void Awake() override;
    void Update() override;

    // Follows another object with the same offset (the enabled flag is left alone).
    void UpdateTarget(GameObject* newTarget);

private:
    GameObject* thisTransform = nullptr;
    glm::vec3 offset{0.0f};
};

}  // namespace arena
