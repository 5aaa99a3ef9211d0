#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/CellTable.h"
#include "platform/physics/RaycastHit.h"

namespace arena {

class Collider;

// The static trigger balls of a world (an arena's tile contact and landing volumes and its
// pickups), indexed by position on a grid of the ground plane instead of kept in Bullet.
//
// Why: there are thousands of them and they never push anything, but in Bullet's broadphase
// every moving volume's bounds met some twenty-five of them each step, and each such pair cost
// a bounds update, a pair and a narrow-phase test. Here a moving volume asks the few cells
// under it, and a ball is tested exactly, as Bullet did: an overlap is a centre distance below
// the sum of the radii (or, against a box, a ball centre nearer to the box than the radius).
class TriggerGrid {
public:
    TriggerGrid();

    // Records or moves a ball; group is its layer's bit, mask the layers it meets.
    void Place(Collider* ball, const glm::vec3& center, float radius, int layer, uint32_t mask);
    void Remove(Collider* ball);
    // Sets the layer masks again (the collision matrix changed); maskOf gives a layer's mask.
    template <class MaskOf>
    void Refilter(MaskOf maskOf);
    int Count() const { return static_cast<int>(volumes_.size() - free_.size()); }

    // Calls visit(ball, center, radius) for every ball that meets a volume of this layer and
    // mask and whose bounds overlap [low, high]; each ball once.
    template <class Visit>
    void Near(const glm::vec3& low, const glm::vec3& high, int layer, uint32_t mask, Visit&& visit);

    // The nearest ball on a layer of layerMask that the ray enters within reach (direction of
    // unit length); a ball the ray starts inside is not hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float reach,
                 uint32_t layerMask, RaycastHit* hit);

    // Every ball recorded, for the world's teardown.
    template <class Visit>
    void ForEach(Visit&& visit) const;

    // What the wide sensors keep between steps rests on these: Changes() moves on whenever the
    // balls are refiltered; since ClearMoved(), Moved() lists the balls placed (again) and
    // Removed() the balls taken away, with the slots they had.
    struct Removal {
        uint32_t id = 0;
        int slot = 0;
    };
    uint32_t Changes() const { return changes_; }
    const std::vector<int>& Moved() const { return moved_; }
    const std::vector<Removal>& Removed() const { return removed_; }
    void ClearMoved();
    int SlotCount() const { return static_cast<int>(volumes_.size()); }
    static int SlotOf(const Collider* ball);

    struct Volume {
        Collider* ball = nullptr;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        uint32_t mask = 0;
        uint32_t seen = 0;  // stamp of the last query that visited it
        int cx0 = 0, cx1 = -1, cz0 = 0, cz1 = -1;  // cells it is listed in
        bool listed = false;
        bool large = false;  // on large_ instead of in cells
        bool moved = false;  // on moved_
        int layerAt = -1;    // its place on its layer's list, while listed in cells
    };
    const Volume& At(int slot) const { return volumes_[static_cast<size_t>(slot)]; }

private:
    std::vector<int>& CellFor(int cx, int cz, int layer);
    std::vector<int>& MakeList(int cx, int cz, int layer);
    const std::vector<int>* Find(int cx, int cz, int layer) const {
        return table_.Complete() ? table_.At(cx, cz, layer) : FindInMap(cx, cz, layer);
    }
    const std::vector<int>* FindInMap(int cx, int cz, int layer) const;
    bool PlacesExist(int cx0, int cx1, int cz0, int cz1) const;
    void Link(int slot);
    void Unlink(int slot);
    static uint64_t Key(int cx, int cz, int layer);
    static int CellOf(float v);
    bool RayInCell(int cx, int cz, const glm::vec3& origin, const glm::vec3& direction,
                   uint32_t layerMask, float* nearest, int* nearestSlot);
    bool RayInList(const std::vector<int>& slots, const glm::vec3& origin,
                   const glm::vec3& direction, uint32_t layerMask, float* nearest, int* nearestSlot);
    void RayThroughCells(const glm::vec3& origin, const glm::vec3& direction, float reach,
                         uint32_t layerMask, float* nearest, int* nearestSlot);
    template <class Visit>
    void VisitList(const std::vector<int>& slots, const glm::vec3& low, const glm::vec3& high,
                   uint32_t group, uint32_t mask, Visit& visit);
    template <class Visit>
    void VisitSlot(int slot, const glm::vec3& low, const glm::vec3& high, uint32_t group,
                   uint32_t mask, Visit& visit);
    static constexpr long kLargestQuery = 65536;  // cells; wider bounds read every ball
    // A ball on its layer's list, for queries that read the list instead of the cells.
    struct LayerBall {
        float x = 0.0f, z = 0.0f, radius = 0.0f;
        int slot = 0;
    };
    // Whether reading the layer's list costs less than reading the cells: a landing sensor
    // switched on covers some 480 cells holding 440 of the floor's 1,264 landing balls, each
    // listed in four cells, and a pickup sensor covers a hundred cells that hold no pickup.
    bool ListIsCheaper(int layer, long cells) const {
        // Measured in instructions: a cell costs about 6, and 20 more for each ball listed in it;
        // a ball on the layer's list about 10.
        const long places = static_cast<long>(places_.size());
        return cells * (6 * places + 20 * listings_[layer]) >
               10 * static_cast<long>(onLayer_[layer].size()) * places;
    }
    template <class Visit>
    void VisitLayer(int layer, const glm::vec3& low, const glm::vec3& high, uint32_t group,
                    uint32_t mask, Visit& visit);
    void Refresh(int slot);  // its entry on its layer's list, and the layer's heights
    void ResetHeights(int layer);

    std::vector<Volume> volumes_;
    std::vector<int> free_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    CellTable table_;  // the same lists, looked up without hashing
    std::vector<int> large_;  // balls every query reads: too large to list, or off the lists
    std::vector<LayerBall> onLayer_[32];  // the balls listed in cells, by layer
    long listings_[32] = {};              // their entries in cells, by layer
    // The highest top and lowest bottom a ball listed on the layer has had since the layer was
    // last empty, in the arithmetic of VisitSlot's bounds test.
    float top_[32];
    float bottom_[32];
    std::vector<std::pair<int, int>> places_;  // cells (x, z) that have lists
    uint32_t made_ = 0;       // the layers that have lists at every place
    int perLayer_[32] = {};   // listed balls on each layer
    uint32_t present_ = 0;    // the layers with listed balls
    uint32_t stamp_ = 0;
    uint32_t changes_ = 0;
    std::vector<int> moved_;
    std::vector<Removal> removed_;
    int minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;  // cells that ever held a ball
};

template <class MaskOf>
void TriggerGrid::Refilter(MaskOf maskOf) {
    for (Volume& v : volumes_) {
        if (v.ball != nullptr) {
            v.mask = maskOf(v.layer);
        }
    }
    ++changes_;
}

template <class Visit>
void TriggerGrid::Near(const glm::vec3& low, const glm::vec3& high, int layer, uint32_t mask,
                       Visit&& visit) {
    ++stamp_;
    const uint32_t group = 1u << layer;
    VisitList(large_, low, high, group, mask, visit);
    // A layer whose listed balls all lie above or below the bounds has nothing to give: a body
    // in the air or fallen asks the floor's layers for nothing.
    uint32_t meeting = mask & present_;
    for (uint32_t left = meeting; left != 0; left &= left - 1) {
        const int on = __builtin_ctz(left);
        if (top_[on] < low.y || bottom_[on] > high.y) {
            meeting &= ~(1u << on);
        }
    }
    if (meeting == 0) {
        return;
    }
    const int cx0 = CellOf(low.x);
    const int cx1 = CellOf(high.x);
    const int cz0 = CellOf(low.z);
    const int cz1 = CellOf(high.z);
    if (static_cast<long>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kLargestQuery) {
        // Bounds wider than the floor: every ball is read once.
        for (size_t slot = 0; slot < volumes_.size(); ++slot) {
            if (volumes_[slot].listed && !volumes_[slot].large) {
                VisitSlot(static_cast<int>(slot), low, high, group, mask, visit);
            }
        }
        return;
    }
    // Each layer has cells of its own, so a sensor reads only the balls it can meet.
    for (uint32_t layers = meeting; layers != 0; layers &= layers - 1) {
        const int on = __builtin_ctz(layers);
        if (ListIsCheaper(on, static_cast<long>(cx1 - cx0 + 1) * (cz1 - cz0 + 1))) {
            VisitLayer(on, low, high, group, mask, visit);
            continue;
        }
        if (table_.Complete()) {
            table_.ForEachList(cx0, cx1, cz0, cz1, on, [&](const std::vector<int>& list) {
                VisitList(list, low, high, group, mask, visit);
            });
            continue;
        }
        for (int cx = cx0; cx <= cx1; ++cx) {
            for (int cz = cz0; cz <= cz1; ++cz) {
                if (const std::vector<int>* list = Find(cx, cz, on)) {
                    VisitList(*list, low, high, group, mask, visit);
                }
            }
        }
    }
}

template <class Visit>
void TriggerGrid::VisitList(const std::vector<int>& slots, const glm::vec3& low,
                            const glm::vec3& high, uint32_t group, uint32_t mask, Visit& visit) {
    for (const int slot : slots) {
        VisitSlot(slot, low, high, group, mask, visit);
    }
}

template <class Visit>
void TriggerGrid::VisitLayer(int layer, const glm::vec3& low, const glm::vec3& high, uint32_t group,
                             uint32_t mask, Visit& visit) {
    // The ground-plane half of VisitSlot's bounds test, in its arithmetic, picks the balls it
    // then tests in full.
    for (const LayerBall& b : onLayer_[layer]) {
        if (b.x + b.radius < low.x || b.x - b.radius > high.x || b.z + b.radius < low.z ||
            b.z - b.radius > high.z) {
            continue;
        }
        VisitSlot(b.slot, low, high, group, mask, visit);
    }
}

template <class Visit>
void TriggerGrid::VisitSlot(int slot, const glm::vec3& low, const glm::vec3& high, uint32_t group,
                            uint32_t mask, Visit& visit) {
    Volume& v = volumes_[static_cast<size_t>(slot)];
    if (v.seen == stamp_) {
        return;
    }
    v.seen = stamp_;
    if ((mask & (1u << v.layer)) == 0 || (v.mask & group) == 0) {
        return;
    }
    if (v.center.x + v.radius < low.x || v.center.x - v.radius > high.x ||
        v.center.y + v.radius < low.y || v.center.y - v.radius > high.y ||
        v.center.z + v.radius < low.z || v.center.z - v.radius > high.z) {
        return;
    }
    visit(v.ball, v.center, v.radius);
}

template <class Visit>
void TriggerGrid::ForEach(Visit&& visit) const {
    for (const Volume& v : volumes_) {
        if (v.ball != nullptr) {
            visit(v.ball);
        }
    }
}

}  // namespace arena
