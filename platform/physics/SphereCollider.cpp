/*
 * Builds the Bullet sphere of a ball collider at its unscaled radius and resizes it in place when
 * fitted to a scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/SpeculativeShape.h"

namespace arena {
namespace {

constexpr float kSmallest = 1e-4f;

}  // namespace

void SphereCollider::SetRadius(float radius) {
    radius_ = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    SizeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(bool solid,
                                                            float contactDistance) const {
    if (solid) {
        return std::make_unique<SpeculativeShape<btSphereShape>>(contactDistance, radius_);
    }
    return std::make_unique<btSphereShape>(radius_);
}

void SphereCollider::FitShape(btCollisionShape& shape, const glm::vec3& scale) const {
    // Absolute values keep mirrored objects right: radius 0.5 at scale (1, -3, 2) gives 1.5. A
    // zero radius or scale ends at kSmallest, not at an empty sphere.
    const float factor = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    static_cast<btSphereShape&>(shape).setUnscaledRadius(std::max(kSmallest, radius_ * factor));
}

}  // namespace arena
