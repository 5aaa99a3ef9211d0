#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace arena {

class GameObject;

// A position, rotation and (lossy) scale in one frame. The physics layer
// composes these itself instead of multiplying matrices: it is cheaper, and
// every placement it computes goes through the same arithmetic, so a collider
// placed on creation and one updated later land on identical numbers.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    // The frame of a child with these local values inside this frame.
    Placement Then(const glm::vec3& localPosition, const glm::quat& localRotation,
                   const glm::vec3& localScale) const;
    // The position of Then's frame: the same sums, without the rotation and scale.
    glm::vec3 PositionOf(const glm::vec3& localPosition) const {
        return IsIdentity() ? localPosition : Apply(localPosition);
    }
    bool IsIdentity() const {
        return position == glm::vec3(0.0f) && rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
               scale == glm::vec3(1.0f);
    }
    // A point given in this frame's local coordinates, in the outer frame.
    glm::vec3 Apply(const glm::vec3& local) const {
        // Most frames of a floor are unturned: the rotation would give back its input.
        return IsUnturned() ? position + scale * local : position + rotation * (scale * local);
    }
    bool IsUnturned() const {
        return rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
    }

    // The object's placement in the scene.
    static Placement OfObject(const GameObject* object);
    // The object's placement inside ancestor's frame, leaving out the ancestor's own values
    // (identity when object is the ancestor). ancestor must be object or one of its parents.
    static Placement Below(const GameObject* object, const GameObject* ancestor);
};

}  // namespace arena
