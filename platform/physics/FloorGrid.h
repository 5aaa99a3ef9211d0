#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

class btManifoldPoint;
struct btCollisionObjectWrapper;

namespace arena {

class Collider;

// The flat tops of static solid boxes, indexed by position, so a contact on a
// box's top edge can tell whether the floor goes on across that edge.
//
// Why: a body pressed onto a row of flush boxes meets the next box's edge at
// every seam. Bullet reports a tilted contact there, which bumps the body up
// and brakes it; a step later nothing holds it and it is pressed through the
// floor. A contact on an edge that has a neighbour top at the same height is
// therefore rewritten as a flat contact with the top when the body's centre is
// over this box, and dropped otherwise (the neighbour under the centre supplies
// the flat one). Real edges, next to a lower or missing box, stay as they are,
// so bodies still fall into holes.
class FloorGrid {
public:
    FloorGrid();

    // Records or moves the top of a flat box (centre and half edges in the world). Returns false,
    // and keeps no record, for a box too large to index: it is then not smoothed.
    bool Place(Collider* box, const glm::vec3& center, const glm::vec3& half);
    void Remove(Collider* box);
    // Whether a top other than exceptSlot, of a box in the simulation, covers (x, z) at height top.
    bool HasTopAt(float x, float z, float top, int exceptSlot) const;
    int TopCount() const { return static_cast<int>(tops_.size() - free_.size()); }
    // The length of the coming step (contacts out of reach within it are dropped).
    void SetStep(float seconds) { step_ = seconds; }

    // Bullet's contact-added hook; the world installs it.
    static bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA,
                               int indexA, const btCollisionObjectWrapper* b, int partB,
                               int indexB);

private:
    struct Top {
        Collider* box = nullptr;
        float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f, top = 0.0f;
        int cx0 = 0, cx1 = -1, cz0 = 0, cz1 = -1;  // cells it is listed in
    };
    static Collider* FlatBoxOf(const btCollisionObjectWrapper* wrapper);
    void Smooth(btManifoldPoint& point, int slot, bool boxIsA, const btCollisionObjectWrapper* a,
                const btCollisionObjectWrapper* b) const;
    bool EdgeIsInner(const Top& t, int slot, float px, float pz, int dx, int dz) const;
    bool OutOfReach(const btManifoldPoint& point, bool boxIsA,
                    const btCollisionObjectWrapper* other) const;
    static void Drop(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                     const btCollisionObjectWrapper* b);
    void Link(int slot);
    void Unlink(int slot);
    static uint64_t Key(int cx, int cz);

    std::vector<Top> tops_;
    std::vector<int> free_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    float step_ = 1.0f / 30.0f;
};

}  // namespace arena
