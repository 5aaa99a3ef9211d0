#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

class btTransform;

namespace arena {

class Collider;

// Static trigger boxes (an arena's fall volume), kept out of Bullet and met directly by what moves
// with bodies. In Bullet a box under the floor cost every body's bounds in the broadphase, every
// step, only so that the pair would be found; here each body's volumes are tested against the few
// boxes. The test is exact, where Bullet's manifold judged by contact points kept from earlier
// steps.
//
// Meant for a few boxes; the world keeps any beyond kMost in Bullet.
class TriggerBoxes {
public:
    static constexpr int kMost = 8;

    // Takes a static trigger box whose Bullet object holds its frame and shape; false when full.
    bool Add(Collider* box);
    void Remove(Collider* box);
    int Count() const { return static_cast<int>(boxes_.size()); }
    const std::vector<Collider*>& Boxes() const { return boxes_; }

    // Whether a ball or a box (frame, half edges) overlaps the trigger box; touching is not.
    static bool BallInside(const Collider* box, const glm::vec3& center, float radius);
    static bool BoxInside(const Collider* box, const btTransform& at, const glm::vec3& half);

    // The nearest box on a layer of layerMask that the ray enters within reach (direction of unit
    // length); a box the ray starts inside is not hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float reach,
                 uint32_t layerMask, RaycastHit* hit) const;
    // Where a ray (from, along, both in the box's own frame) enters a box of half edges half
    // centred there, within reach: *t and the entered face's outward normal. False when it misses
    // or starts inside.
    static bool RayIntoBox(const glm::vec3& from, const glm::vec3& along, const glm::vec3& half,
                           float reach, float* t, glm::vec3* normal);

private:
    static glm::vec3 HalfOf(const Collider* box);
    static const btTransform& FrameOf(const Collider* box);

    std::vector<Collider*> boxes_;
};

}  // namespace arena
