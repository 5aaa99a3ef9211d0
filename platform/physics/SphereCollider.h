#pragma once

#include "platform/physics/Collider.h"

namespace arena {

// A ball-shaped volume. Its radius scales with the largest axis of the
// object's lossy scale, so a body that grows keeps a round contact.
class SphereCollider : public Collider {
public:
    // Radius in the object's local units (0.5 by default).
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(bool solid, float contactDistance) const override;
    void FitShape(btCollisionShape& shape, const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace arena
