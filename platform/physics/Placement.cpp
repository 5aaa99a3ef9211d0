#include "platform/physics/Placement.h"

#include "platform/core/GameObject.h"

namespace arena {

Placement Placement::Then(const glm::vec3& localPosition, const glm::quat& localRotation,
                          const glm::vec3& localScale) const {
    // Inside the scene's own frame (every chain starts there) the sums below come back with the
    // local values, signs of zero aside.
    if (IsIdentity()) {
        return Placement{localPosition, localRotation, localScale};
    }
    Placement out;
    out.position = Apply(localPosition);
    out.rotation = IsUnturned() ? localRotation : rotation * localRotation;
    out.scale = scale * localScale;
    return out;
}

Placement Placement::OfObject(const GameObject* object) {
    const Placement outer = object->Parent() != nullptr ? OfObject(object->Parent()) : Placement{};
    return outer.Then(object->LocalPosition(), object->LocalRotation(), object->LocalScale());
}

Placement Placement::Below(const GameObject* object, const GameObject* ancestor) {
    if (object == ancestor || object == nullptr) {
        return Placement{};
    }
    const Placement outer = Below(object->Parent(), ancestor);
    return outer.Then(object->LocalPosition(), object->LocalRotation(), object->LocalScale());
}

}  // namespace arena
