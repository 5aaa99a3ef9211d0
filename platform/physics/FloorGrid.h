#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CellTable.h"
#include "platform/physics/RaycastHit.h"

namespace arena {

class Collider;

// Where a ball touches the floor: the way out of the box, and how far the ball's surface is from
// it (below zero: that deep inside).
struct FloorContact {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

// The static solid boxes that stand upright (an arena's tile slabs), indexed by position on the
// ground plane and kept out of Bullet: the balls of bodies are resolved against them here, the
// triggers riding on bodies meet them here and rays hit them here.
//
// Why out of Bullet: a body's bounds met some twenty-five slabs a step, each a pair, a manifold and
// a narrow-phase test, and every slab that sank was a broadphase update. Here a ball asks the few
// cells under it, a sinking slab only changes its height, and a contact is exact.
//
// Why the seams are smoothed: a ball pressed onto a row of flush boxes meets the next box's edge at
// every seam, a tilted contact that bumps it up and brakes it. A contact on an edge that has a
// neighbour top at the same height is therefore made flat (the top) when the ball's centre is over
// this box, and dropped otherwise (the neighbour under the centre supplies the flat one). Real
// edges, next to a lower or missing box, stay as they are, so bodies still fall into holes.
class FloorGrid {
public:
    FloorGrid();

    // Records or moves a flat box (centre and half edges in the world). Returns false, and keeps no
    // record, for a box too large to index: it then stays with Bullet.
    bool Place(Collider* box, const glm::vec3& center, const glm::vec3& half);
    // Place for the box in slot (its Collider's floor slot, -1 for none) when its sides stay where
    // they were (a sinking tile's slab): sets its height and returns true, or returns false and
    // changes nothing.
    bool Raise(int slot, const glm::vec3& center, const glm::vec3& half);
    void Remove(Collider* box);
    // The box's layer and the layers it meets (its record must exist).
    void SetFilter(Collider* box, int layer, uint32_t mask);
    // Sets the layer masks again (the collision matrix changed); maskOf gives a layer's mask.
    template <class MaskOf>
    void Refilter(MaskOf maskOf);
    int TopCount() const { return static_cast<int>(tops_.size() - free_.size()); }
    // Whether a top other than exceptSlot, of a box in the simulation, covers (x, z) at height top.
    bool HasTopAt(float x, float z, float top, int exceptSlot) const;

    // The contacts of a ball on a volume of this layer and mask with the boxes no farther than reach
    // (how far it can go in the step), smoothed over the seams; writes at most capacity, returns
    // how many.
    int BallContacts(const glm::vec3& center, float radius, float reach, int layer, uint32_t mask,
                     FloorContact* out, int capacity);
    // The same for an upright box (centre, half edges), as it would touch them face to face.
    int BoxContacts(const glm::vec3& center, const glm::vec3& half, const glm::vec3& reach,
                    int layer, uint32_t mask, FloorContact* out, int capacity);
    // Calls visit(box, low, high) for every box in the simulation that a volume of this layer and
    // mask meets and whose bounds overlap [low, high]; each box once.
    template <class Visit>
    void Near(const glm::vec3& low, const glm::vec3& high, int layer, uint32_t mask, Visit&& visit);
    // The nearest box on a layer of layerMask that the ray enters within reach (direction of unit
    // length); a box the ray starts inside is not hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float reach,
                 uint32_t layerMask, RaycastHit* hit);

    // The velocity of a body after its contacts: it may close a contact ahead within the step but
    // not pass it, and may not go deeper into one it is inside. *pushOut is how far it must be moved
    // out of those after the step (it keeps no speed from that).
    static glm::vec3 Resolve(glm::vec3 velocity, const FloorContact* contacts, int count, float step,
                             glm::vec3* pushOut);
    // Whether a ball, or a box turned by rotation, overlaps the box [low, high] (touching is not).
    static bool BallOverlaps(const glm::vec3& center, float radius, const glm::vec3& low,
                             const glm::vec3& high);
    static bool BoxOverlaps(const glm::vec3& center, const glm::quat& rotation,
                            const glm::vec3& half, const glm::vec3& low, const glm::vec3& high);

    // Every box recorded, for the world's teardown.
    template <class Visit>
    void ForEach(Visit&& visit) const;

private:
    struct Top {
        Collider* box = nullptr;
        float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f, y0 = 0.0f, top = 0.0f;
        int layer = 0;
        uint32_t mask = 0;
        uint32_t seen = 0;  // stamp of the last query that visited it
        int cx0 = 0, cx1 = -1, cz0 = 0, cz1 = -1;  // cells it is listed in
        // The slot of the flush neighbour found last across each side (-x, +x, -z, +z) and each
        // corner (-x-z, -x+z, +x-z, +x+z), or -1. Only a hint: it is checked before it is believed.
        mutable int across[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    };
    bool Covers(const Top& t, int slot, float x, float z, float top, int exceptSlot) const;
    bool HasTopAt(float x, float z, float top, int exceptSlot, int* hint) const;
    bool Live(const Top& t) const;
    // Every height a box takes goes through here: the highest top and lowest bottom follow it.
    void SetHeight(Top& t, float bottom, float top) {
        t.y0 = bottom;
        t.top = top;
        highest_ = std::max(highest_, top);
        lowest_ = std::min(lowest_, bottom);
    }
    bool EdgeIsInner(const Top& t, int slot, float px, float pz, int dx, int dz) const;
    bool BallContact(const Top& t, int slot, const glm::vec3& center, float radius, float reach,
                     FloorContact* contact) const;
    bool BoxContact(const Top& t, int slot, const glm::vec3& center, const glm::vec3& half,
                    FloorContact* contact) const;
    const std::vector<int>* Cell(int cx, int cz) const;
    void Link(int slot);
    void Unlink(int slot);
    static uint64_t Key(int cx, int cz);
    static int CellOf(float v);
    bool RayInCell(int cx, int cz, const glm::vec3& origin, const glm::vec3& direction,
                   uint32_t layerMask, float* nearest, int* nearestSlot, glm::vec3* normal);

    std::vector<Top> tops_;
    std::vector<int> free_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    CellTable table_;  // the same lists, looked up without hashing
    uint32_t stamp_ = 0;
    int minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;  // cells that ever held a box
    // The highest top and the lowest bottom any box ever had. Most bodies asking are in the air
    // over the floor or falling far below it: a height test answers them without walking cells.
    float highest_ = -std::numeric_limits<float>::infinity();
    float lowest_ = std::numeric_limits<float>::infinity();
};

inline bool FloorGrid::Raise(int slot, const glm::vec3& center, const glm::vec3& half) {
    if (slot < 0) {
        return false;
    }
    Top& t = tops_[static_cast<size_t>(slot)];
    if (t.x0 != center.x - half.x || t.x1 != center.x + half.x || t.z0 != center.z - half.z ||
        t.z1 != center.z + half.z) {
        return false;
    }
    SetHeight(t, center.y - half.y, center.y + half.y);
    return true;
}

template <class MaskOf>
void FloorGrid::Refilter(MaskOf maskOf) {
    for (Top& t : tops_) {
        if (t.box != nullptr) {
            t.mask = maskOf(t.layer);
        }
    }
}

template <class Visit>
void FloorGrid::Near(const glm::vec3& low, const glm::vec3& high, int layer, uint32_t mask,
                     Visit&& visit) {
    if (low.y > highest_ || high.y < lowest_) {
        return;
    }
    ++stamp_;
    const uint32_t group = 1u << layer;
    const int cx0 = std::max(CellOf(low.x), minX_);
    const int cx1 = std::min(CellOf(high.x), maxX_);
    const int cz0 = std::max(CellOf(low.z), minZ_);
    const int cz1 = std::min(CellOf(high.z), maxZ_);
    for (int cx = cx0; cx <= cx1; ++cx) {
        for (int cz = cz0; cz <= cz1; ++cz) {
            // The table is complete for any floor a scene builds; the lookup stays inline here.
            const std::vector<int>* list = table_.Complete() ? table_.At(cx, cz, 0) : Cell(cx, cz);
            if (list == nullptr) {
                continue;
            }
            for (const int slot : *list) {
                Top& t = tops_[static_cast<size_t>(slot)];
                if (t.seen == stamp_) {
                    continue;
                }
                t.seen = stamp_;
                if (t.x1 < low.x || t.x0 > high.x || t.top < low.y || t.y0 > high.y ||
                    t.z1 < low.z || t.z0 > high.z || (mask & (1u << t.layer)) == 0 ||
                    (t.mask & group) == 0 || !Live(t)) {
                    continue;
                }
                visit(t.box, glm::vec3(t.x0, t.y0, t.z0), glm::vec3(t.x1, t.top, t.z1));
            }
        }
    }
}

template <class Visit>
void FloorGrid::ForEach(Visit&& visit) const {
    for (const Top& t : tops_) {
        if (t.box != nullptr) {
            visit(t.box);
        }
    }
}

}  // namespace arena
