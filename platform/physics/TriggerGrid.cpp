/*
 * Stores trigger balls in numbered slots and lists each slot in the ground cells its bounds cover,
 * with separate lists for each layer. Place and Remove keep the cell lists, the layer lists and
 * the counts in step through Link and Unlink, while balls that cannot go in cells wait on a list
 * of their own. A query takes a new stamp and marks the slots it reads, so a ball listed in
 * several cells is tested once. Moves and removals pile up until ClearMoved.
 */
#include "platform/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SlotTable.h"
#include "platform/core/SwapRemove.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GridRayWalk.h"

namespace arena {
namespace {

constexpr float kCell = 2.0f;  // one tile: a tile's balls fall in one to four cells
// Room reserved in a ball list when it is made; a fuller list still grows.
constexpr size_t kCellRoom = 16;
constexpr int kPlaceMark = 31;  // no ball's layer: its entry marks a place that has lists
constexpr int kMaxCells = 4096;  // a larger ball is kept on the list every query reads
constexpr size_t kLayerRoom = 4096;  // an arena's balls of one layer, so that none grows in play

}  // namespace

TriggerGrid::TriggerGrid() {
    volumes_.reserve(4096);
    large_.reserve(512);
    free_.reserve(4096);
    cells_.reserve(16384);
    places_.reserve(4096);
    moved_.reserve(4096);
    removed_.reserve(1024);
    for (std::vector<LayerBall>& balls : onLayer_) {
        balls.reserve(kLayerRoom);
    }
    // The height arrays have no initial values of their own, so they must be set before the first
    // ball or query.
    for (int layer = 0; layer < 32; ++layer) {
        ResetHeights(layer);
    }
}

// An inverted range: the first ball's top and bottom replace it whatever they are, and Near passes
// over the layer until then.
void TriggerGrid::ResetHeights(int layer) {
    top_[layer] = -std::numeric_limits<float>::infinity();
    bottom_[layer] = std::numeric_limits<float>::infinity();
}

int TriggerGrid::SlotOf(const Collider* ball) {
    return ball->gridSlot_;
}

// The flags must go down with the list, or Place would take these balls for listed and leave their
// next move out.
void TriggerGrid::ClearMoved() {
    for (const int slot : moved_) {
        volumes_[static_cast<size_t>(slot)].moved = false;
    }
    moved_.clear();
    removed_.clear();
}

uint64_t TriggerGrid::Key(int cx, int cz, int layer) {
    // 28 bits a coordinate (CellOf keeps them within), 5 for the layer.
    constexpr uint64_t kCoordinate = 0x0fffffffu;
    // A negative cell keeps its low 28 bits, so -1 becomes 0x0fffffff. Those bits tell apart cells
    // from -134,217,728 to 134,217,727, more than CellOf gives out.
    return ((static_cast<uint64_t>(static_cast<uint32_t>(cx)) & kCoordinate) << 33) |
           ((static_cast<uint64_t>(static_cast<uint32_t>(cz)) & kCoordinate) << 5) |
           static_cast<uint64_t>(layer);
}

int TriggerGrid::CellOf(float v) {
    // Floor rather than truncation, so cells on both sides of zero are equally wide: 0.5 falls in
    // cell 0 and -0.5 in cell -1.
    const float c = std::floor(v / kCell);
    // Far-off or broken values land in the outermost cells instead of overflowing.
    if (!(c > -1.0e8f)) {
        return -100000000;
    }
    return c < 1.0e8f ? static_cast<int>(c) : 100000000;
}

void TriggerGrid::Place(Collider* ball, const glm::vec3& center, float radius, int layer,
                        uint32_t mask) {
    int slot = ball->gridSlot_;
    if (slot < 0) {
        slot = TakeSlot(volumes_, free_);
        ball->gridSlot_ = slot;
        volumes_[static_cast<size_t>(slot)].ball = ball;
    }
    // Taken only after a slot is assured, since growing volumes_ would leave an earlier reference
    // dangling.
    Volume& v = volumes_[static_cast<size_t>(slot)];
    if (!v.moved) {
        v.moved = true;
        moved_.push_back(slot);
    }
    v.center = center;
    v.radius = radius;
    v.mask = mask;
    // The cells of the ball's bounding square. At x = 3 with radius 0.5 it covers cell 1 alone; at
    // x = 4 it spans 3.5 to 4.5 and covers cells 1 and 2.
    int cx0 = CellOf(center.x - radius);
    int cx1 = CellOf(center.x + radius);
    int cz0 = CellOf(center.z - radius);
    int cz1 = CellOf(center.z + radius);
    // A ball moving where no ball was ever placed (a pickup pulled off the floor) is read by
    // every query until it is back over listed places: making lists in play would allocate.
    const bool large = static_cast<long>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMaxCells ||
                       (v.listed && !PlacesExist(cx0, cx1, cz0, cz1));
    // A ball that moves within its cells (a sinking tile's) keeps its lists.
    if (!v.listed || large != v.large || layer != v.layer ||
        (!large && (v.cx0 != cx0 || v.cx1 != cx1 || v.cz0 != cz0 || v.cz1 != cz1))) {
        // Unlink finds the old entries by the layer, size class and cells still stored in the
        // volume, so it has to run before they are overwritten.
        if (v.listed) {
            Unlink(slot);
        }
        v.layer = layer;
        v.large = large;
        v.cx0 = cx0;
        v.cx1 = cx1;
        v.cz0 = cz0;
        v.cz1 = cz1;
        Link(slot);
        v.listed = true;
    } else if (!v.large) {
        // Still in the same cells, but the layer's list holds a copy of the position that must
        // follow. A large ball has no such copy.
        Refresh(slot);
    }
}

void TriggerGrid::Refresh(int slot) {
    const Volume& v = volumes_[static_cast<size_t>(slot)];
    onLayer_[v.layer][static_cast<size_t>(v.layerAt)] = {v.center.x, v.center.z, v.radius, slot};
    // The heights only widen here. A range wider than the balls costs a query some reading, while
    // one too narrow would make Near miss a ball.
    top_[v.layer] = std::max(top_[v.layer], v.center.y + v.radius);
    bottom_[v.layer] = std::min(bottom_[v.layer], v.center.y - v.radius);
}

void TriggerGrid::Remove(Collider* ball) {
    const int slot = ball->gridSlot_;
    if (slot < 0) {
        return;
    }
    if (volumes_[static_cast<size_t>(slot)].listed) {
        Unlink(slot);
    }
    if (volumes_[static_cast<size_t>(slot)].moved) {
        // Otherwise the list would name an emptied slot, and a ball reusing that slot would put it
        // on the list twice.
        moved_.erase(std::find(moved_.begin(), moved_.end(), slot));
    }
    volumes_[static_cast<size_t>(slot)] = Volume{};
    // The id goes along because the slot may belong to another ball before the removals are read.
    removed_.push_back({ball->id_, slot});
    free_.push_back(slot);
    ball->gridSlot_ = -1;
}

std::vector<int>& TriggerGrid::MakeList(int cx, int cz, int layer) {
    auto [cell, made] = cells_.try_emplace(Key(cx, cz, layer));
    if (made) {
        // The table can hold this address because an unordered_map keeps its elements in place
        // when it rehashes, and no list is erased from cells_.
        table_.Set(cx, cz, layer, &cell->second);
    }
    return cell->second;
}

const std::vector<int>* TriggerGrid::FindInMap(int cx, int cz, int layer) const {
    auto it = cells_.find(Key(cx, cz, layer));
    return it != cells_.end() ? &it->second : nullptr;
}

// Place asks this only after ruling out large areas, so at most kMaxCells cells are looked up.
bool TriggerGrid::PlacesExist(int cx0, int cx1, int cz0, int cz1) const {
    for (int cx = cx0; cx <= cx1; ++cx) {
        for (int cz = cz0; cz <= cz1; ++cz) {
            if (Find(cx, cz, kPlaceMark) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

std::vector<int>& TriggerGrid::CellFor(int cx, int cz, int layer) {
    auto it = cells_.find(Key(cx, cz, layer));
    if (it != cells_.end()) {
        return it->second;
    }
    // Every place gets the lists of every layer at once, with room for the balls of the tiles
    // around and a few passing pickups: a pickup flying over the floor then finds its lists
    // made and grows none in play.
    const uint32_t bit = 1u << layer;
    if (Find(cx, cz, kPlaceMark) == nullptr) {
        MakeList(cx, cz, kPlaceMark);
        places_.push_back({cx, cz});
        // Clearing the lowest set bit each round visits just the layers in use: binary 10100 gives
        // layer 2, then layer 4.
        for (uint32_t layers = made_ | bit; layers != 0; layers &= layers - 1) {
            MakeList(cx, cz, __builtin_ctz(layers)).reserve(kCellRoom);
        }
    }
    // A layer's first use gives it a list at every known place, which keeps the rule that each
    // place has lists for all layers in made_.
    if ((made_ & bit) == 0) {
        made_ |= bit;
        for (const auto& place : places_) {
            MakeList(place.first, place.second, layer).reserve(kCellRoom);
        }
    }
    return MakeList(cx, cz, layer);
}

void TriggerGrid::Link(int slot) {
    const Volume& v = volumes_[static_cast<size_t>(slot)];
    // Large balls count too, so present_ covers every layer with a linked ball.
    if (perLayer_[v.layer]++ == 0) {
        present_ |= 1u << v.layer;
    }
    if (v.large) {
        large_.push_back(slot);
        return;
    }
    for (int cx = v.cx0; cx <= v.cx1; ++cx) {
        for (int cz = v.cz0; cz <= v.cz1; ++cz) {
            CellFor(cx, cz, v.layer).push_back(slot);
        }
    }
    std::vector<LayerBall>& layer = onLayer_[v.layer];
    volumes_[static_cast<size_t>(slot)].layerAt = static_cast<int>(layer.size());
    layer.push_back({v.center.x, v.center.z, v.radius, slot});
    listings_[v.layer] += static_cast<long>(v.cx1 - v.cx0 + 1) * (v.cz1 - v.cz0 + 1);
    top_[v.layer] = std::max(top_[v.layer], v.center.y + v.radius);
    bottom_[v.layer] = std::min(bottom_[v.layer], v.center.y - v.radius);
    // The starting range is empty. Without this case the minimum and maximum would draw cell 0
    // into bounds that may lie far from it.
    if (maxX_ < minX_) {
        minX_ = v.cx0;
        maxX_ = v.cx1;
        minZ_ = v.cz0;
        maxZ_ = v.cz1;
    } else {
        minX_ = std::min(minX_, v.cx0);
        maxX_ = std::max(maxX_, v.cx1);
        minZ_ = std::min(minZ_, v.cz0);
        maxZ_ = std::max(maxZ_, v.cz1);
    }
}

void TriggerGrid::Unlink(int slot) {
    const Volume& v = volumes_[static_cast<size_t>(slot)];
    if (--perLayer_[v.layer] == 0) {
        present_ &= ~(1u << v.layer);
    }
    if (v.large) {
        large_.erase(std::remove(large_.begin(), large_.end(), slot), large_.end());
        return;
    }
    std::vector<LayerBall>& layer = onLayer_[v.layer];
    // The gap is filled by another entry, whose ball must learn its new index through this
    // reference.
    SwapRemove(layer, static_cast<size_t>(v.layerAt), [this](const LayerBall& b) -> int& {
        return volumes_[static_cast<size_t>(b.slot)].layerAt;
    });
    volumes_[static_cast<size_t>(slot)].layerAt = -1;
    listings_[v.layer] -= static_cast<long>(v.cx1 - v.cx0 + 1) * (v.cz1 - v.cz0 + 1);
    // Heights can narrow only once the layer has no listed ball; removing one of several leaves
    // them as they are.
    if (layer.empty()) {
        ResetHeights(v.layer);
    }
    for (int cx = v.cx0; cx <= v.cx1; ++cx) {
        for (int cz = v.cz0; cz <= v.cz1; ++cz) {
            auto it = cells_.find(Key(cx, cz, v.layer));
            if (it != cells_.end()) {
                std::vector<int>& list = it->second;
                // The list stays in the map even when empty, with its memory, for the next ball to
                // come here.
                list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            }
        }
    }
}

bool TriggerGrid::RayInCell(int cx, int cz, const glm::vec3& origin, const glm::vec3& direction,
                            uint32_t layerMask, float* nearest, int* nearestSlot) {
    bool found = false;
    for (uint32_t layers = layerMask & present_; layers != 0; layers &= layers - 1) {
        if (const std::vector<int>* list = Find(cx, cz, __builtin_ctz(layers))) {
            // The call stands before found, as the other order would skip the remaining layers
            // after the first hit.
            found = RayInList(*list, origin, direction, layerMask, nearest, nearestSlot) || found;
        }
    }
    return found;
}

bool TriggerGrid::RayInList(const std::vector<int>& slots, const glm::vec3& origin,
                            const glm::vec3& direction, uint32_t layerMask, float* nearest,
                            int* nearestSlot) {
    bool found = false;
    for (const int slot : slots) {
        Volume& v = volumes_[static_cast<size_t>(slot)];
        if (v.seen == stamp_) {
            continue;
        }
        v.seen = stamp_;
        if ((layerMask & (1u << v.layer)) == 0) {
            continue;
        }
        // Solves t*t + 2*b*t + c = 0, which needs a direction of unit length. From 5 away straight
        // at a ball of radius 1, c is 24, b is -5 and disc is 1, so the ray enters at 4.
        const glm::vec3 toStart = origin - v.center;
        const float c = glm::dot(toStart, toStart) - v.radius * v.radius;
        if (c <= 0.0f) {
            continue;  // starts inside
        }
        const float b = glm::dot(toStart, direction);
        const float disc = b * b - c;
        // Either the ray points away from the centre or its line passes the ball by.
        if (b >= 0.0f || disc < 0.0f) {
            continue;
        }
        const float t = -b - std::sqrt(disc);
        if (t >= 0.0f && t < *nearest) {
            *nearest = t;
            *nearestSlot = slot;
            found = true;
        }
    }
    return found;
}

bool TriggerGrid::Raycast(const glm::vec3& origin, const glm::vec3& direction, float reach,
                          uint32_t layerMask, RaycastHit* hit) {
    if (Count() == 0) {
        return false;
    }
    ++stamp_;
    float nearest = reach;
    int nearestSlot = -1;
    // The large balls come first, under the same stamp, so the walk through the cells starts with
    // any distance they have already shortened.
    RayInList(large_, origin, direction, layerMask, &nearest, &nearestSlot);
    RayThroughCells(origin, direction, reach, layerMask, &nearest, &nearestSlot);
    if (nearestSlot < 0 || nearest > reach) {
        return false;
    }
    if (hit != nullptr) {
        const Volume& v = volumes_[static_cast<size_t>(nearestSlot)];
        hit->collider = v.ball;
        hit->point = origin + direction * nearest;
        // The hit point lies on the surface, so the line from the centre to it is the outward
        // normal.
        hit->normal = glm::normalize(hit->point - v.center);
        hit->distance = nearest;
    }
    return true;
}

void TriggerGrid::RayThroughCells(const glm::vec3& origin, const glm::vec3& direction, float reach,
                                  uint32_t layerMask, float* nearest, int* nearestSlot) {
    // Every ball is listed in each cell it covers (the large ones were read before).
    WalkGridRay(origin, direction, reach, kCell, minX_, maxX_, minZ_, maxZ_, CellOf, [&](int cx, int cz) {
        // The walk is handed a distance, not a plain yes, because a ball listed in this cell may
        // be entered in a later one, where another ball could be nearer.
        RayInCell(cx, cz, origin, direction, layerMask, nearest, nearestSlot);
        return *nearestSlot >= 0 ? *nearest : std::numeric_limits<float>::infinity();
    });
}

}  // namespace arena
