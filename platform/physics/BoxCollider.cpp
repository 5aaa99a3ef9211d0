#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

// GCC 12 warns about Bullet's own inline box code (btBoxShape::getPlane) once it is
// inlined into the vtable of our box shape; the code is Bullet's, the warning noise.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/SpeculativeShape.h"

namespace arena {
namespace {

// Bullet rounds a box's corners by its margin (0.04); thinner boxes would turn inside out.
constexpr float kSmallestHalf = 0.05f;

}  // namespace

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    SizeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(bool solid, float contactDistance) const {
    // A unit box sized by its local scaling, so later size and scale changes keep the same shape.
    const btVector3 unit(1.0f, 1.0f, 1.0f);
    if (solid) {
        return std::make_unique<SpeculativeShape<btBoxShape>>(contactDistance, unit);
    }
    return std::make_unique<btBoxShape>(unit);
}

bool BoxCollider::HalfExtents(const glm::vec3& scale, glm::vec3* half) const {
    const glm::vec3 h = 0.5f * glm::abs(size_ * scale);
    *half = glm::vec3(std::max(kSmallestHalf, h.x), std::max(kSmallestHalf, h.y),
                      std::max(kSmallestHalf, h.z));
    return true;
}

void BoxCollider::FitShape(btCollisionShape& shape, const glm::vec3& scale) const {
    glm::vec3 half;
    HalfExtents(scale, &half);
    shape.setLocalScaling(bullet::ToBt(half));
}

}  // namespace arena

#pragma GCC diagnostic pop
