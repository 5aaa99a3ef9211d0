#pragma once

#include "platform/physics/Collider.h"

namespace arena {

// A box-shaped volume, its edges scaled per axis by the object's lossy scale.
// Static solid boxes that lie flat are the floor: where two of them meet flush
// at the same height, bodies slide over the seam as over one surface.
class BoxCollider : public Collider {
public:
    // Edge lengths in the object's local units (1, 1, 1 by default).
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(bool solid, float contactDistance) const override;
    void FitShape(btCollisionShape& shape, const glm::vec3& scale) const override;
    bool HalfExtents(const glm::vec3& scale, glm::vec3* half) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace arena
