/*
 * Indexes flat boxes by the 2-unit ground cells they touch and answers contact, overlap and ray
 * queries against them. Place and Remove keep the records in tops_ and the cell lists in step,
 * with each box holding its record's index in floorSlot_. BallContacts and BoxContacts collect
 * contacts, using EdgeIsInner to keep seams between flush boxes from acting as walls, and Resolve
 * turns such contacts into a velocity and a push out. A box must be placed before SetFilter has an
 * effect on it.
 */
#include "platform/physics/FloorGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SlotTable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GridRayWalk.h"

namespace arena {
namespace {

constexpr float kCell = 2.0f;         // grid cell edge, in units: a tile's slab lies in four
// For example 16 x 16 cells, about 32 by 32 units.
constexpr int kMaxCells = 256;        // larger boxes are not indexed
constexpr float kRim = 0.1f;          // how close to the top edge a contact counts as on it
// Also the widest gap that still passes for a seam: a neighbour starting 0.03 away is found, one
// starting 0.06 away is not.
constexpr float kProbe = 0.05f;       // how far across an edge the neighbour is looked for
constexpr float kSameHeight = 1e-3f;  // tops closer than this are flush
constexpr float kInside = 1e-6f;      // a ball centre this near the box counts as inside it

}  // namespace

FloorGrid::FloorGrid() {
    tops_.reserve(2048);
    cells_.reserve(8192);
}

// Each index goes through uint32_t first: a negative cz widened directly would set the upper half
// too and wipe out cx.
uint64_t FloorGrid::Key(int cx, int cz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
}

// Rounds down, not towards zero: -0.5 falls in cell -1 and 0.5 in cell 0, where a plain cast would
// put both in cell 0.
int FloorGrid::CellOf(float v) {
    return static_cast<int>(std::floor(v / kCell));
}

// Adds a box or updates the one already held. False means it covers too many cells; its old record
// is then gone as well, so no stale box is left behind.
bool FloorGrid::Place(Collider* box, const glm::vec3& center, const glm::vec3& half) {
    const float x0 = center.x - half.x;
    const float x1 = center.x + half.x;
    const float z0 = center.z - half.z;
    const float z1 = center.z + half.z;
    // A sinking tile only changes its height: its cells stay, and finding them again is skipped.
    if (Raise(box->floorSlot_, center, half)) {
        return true;
    }
    // Both ends count: a box from x = 2 to x = 4 is listed in cells 1 and 2, although it only
    // touches the second. A point on its border therefore finds it from either side.
    const int cx0 = CellOf(x0);
    const int cx1 = CellOf(x1);
    const int cz0 = CellOf(z0);
    const int cz1 = CellOf(z1);
    if (static_cast<long>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMaxCells) {
        Remove(box);
        return false;
    }
    int slot = box->floorSlot_;
    if (slot < 0) {
        slot = TakeSlot(tops_, free_);
        box->floorSlot_ = slot;
        tops_[static_cast<size_t>(slot)].box = box;
    }
    Top& t = tops_[static_cast<size_t>(slot)];
    t.x0 = x0;
    t.x1 = x1;
    t.z0 = z0;
    t.z1 = z1;
    SetHeight(t, center.y - half.y, center.y + half.y);
    // A sinking tile keeps its cells; only a box that moves sideways is relisted.
    if (t.cx0 != cx0 || t.cx1 != cx1 || t.cz0 != cz0 || t.cz1 != cz1) {
        Unlink(slot);
        t.cx0 = cx0;
        t.cx1 = cx1;
        t.cz0 = cz0;
        t.cz1 = cz1;
        Link(slot);
    }
    return true;
}

void FloorGrid::Remove(Collider* box) {
    const int slot = box->floorSlot_;
    if (slot < 0) {
        return;
    }
    // Unlink reads the cell range from the record, so it must run before the record is reset.
    Unlink(slot);
    tops_[static_cast<size_t>(slot)] = Top{};
    free_.push_back(slot);
    box->floorSlot_ = -1;
}

void FloorGrid::SetFilter(Collider* box, int layer, uint32_t mask) {
    if (box->floorSlot_ < 0) {
        return;
    }
    Top& t = tops_[static_cast<size_t>(box->floorSlot_)];
    t.layer = layer;
    t.mask = mask;
}

void FloorGrid::Link(int slot) {
    const Top& t = tops_[static_cast<size_t>(slot)];
    for (int cx = t.cx0; cx <= t.cx1; ++cx) {
        for (int cz = t.cz0; cz <= t.cz1; ++cz) {
            // A list is reported to the table only when it is first made; later boxes join the
            // same list at the same address.
            auto [cell, made] = cells_.try_emplace(Key(cx, cz));
            if (made) {
                table_.Set(cx, cz, 0, &cell->second);
            }
            cell->second.push_back(slot);
        }
    }
    // These bounds only widen, as Unlink does not shrink them. Raycast uses them to limit its
    // walk, where spare cells cost time but do not change the answer.
    if (maxX_ < minX_) {
        minX_ = t.cx0;
        maxX_ = t.cx1;
        minZ_ = t.cz0;
        maxZ_ = t.cz1;
    } else {
        minX_ = std::min(minX_, t.cx0);
        maxX_ = std::max(maxX_, t.cx1);
        minZ_ = std::min(minZ_, t.cz0);
        maxZ_ = std::max(maxZ_, t.cz1);
    }
}

void FloorGrid::Unlink(int slot) {
    const Top& t = tops_[static_cast<size_t>(slot)];
    for (int cx = t.cx0; cx <= t.cx1; ++cx) {
        for (int cz = t.cz0; cz <= t.cz1; ++cz) {
            auto it = cells_.find(Key(cx, cz));
            // An emptied list stays in the map, because table_ still holds its address.
            if (it != cells_.end()) {
                std::vector<int>& list = it->second;
                list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            }
        }
    }
}

// Null stands for a missing list and an empty one alike, so callers need a single test. The map is
// searched only when the table has given up.
const std::vector<int>* FloorGrid::Cell(int cx, int cz) const {
    if (table_.Complete()) {
        const std::vector<int>* list = table_.At(cx, cz, 0);
        return list != nullptr && !list->empty() ? list : nullptr;
    }
    auto it = cells_.find(Key(cx, cz));
    return it != cells_.end() && !it->second.empty() ? &it->second : nullptr;
}

// A box can hold a slot while it is out of play or not represented by the grid; such a record must
// not be touched, walked on or hit.
bool FloorGrid::Live(const Top& t) const {
    return t.box != nullptr && t.box->inWorld_ && t.box->onFloor_;
}

// The borders belong to the box, and exceptSlot keeps a box from passing as its own neighbour.
bool FloorGrid::Covers(const Top& t, int slot, float x, float z, float top, int exceptSlot) const {
    return slot != exceptSlot && Live(t) && x >= t.x0 && x <= t.x1 && z >= t.z0 && z <= t.z1 &&
           std::abs(t.top - top) < kSameHeight;
}

bool FloorGrid::HasTopAt(float x, float z, float top, int exceptSlot) const {
    int hint = -1;
    return HasTopAt(x, z, top, exceptSlot, &hint);
}

// The hint is the slot that answered last time. It gets the full test again, since the slot may
// now be empty or hold another box; a stale hint costs only the search below.
bool FloorGrid::HasTopAt(float x, float z, float top, int exceptSlot, int* hint) const {
    // A ball rolling along a seam asks about the same neighbour step after step.
    if (*hint >= 0 && static_cast<size_t>(*hint) < tops_.size() &&
        Covers(tops_[static_cast<size_t>(*hint)], *hint, x, z, top, exceptSlot)) {
        return true;
    }
    // One cell is enough, as a box is listed in each cell it touches.
    const std::vector<int>* list = Cell(CellOf(x), CellOf(z));
    if (list == nullptr) {
        return false;
    }
    for (const int slot : *list) {
        if (Covers(tops_[static_cast<size_t>(slot)], slot, x, z, top, exceptSlot)) {
            *hint = slot;
            return true;
        }
    }
    return false;
}

// Tells whether the floor goes on at the same height past the edge in direction (dx, dz), each -1,
// 0 or 1. An edge needs one neighbour; a corner needs three, across x, across z and diagonally, or
// a hole in the floor would be smoothed over. With x1 = 2 and dx = 1 the probe is at x = 2.05.
bool FloorGrid::EdgeIsInner(const Top& t, int slot, float px, float pz, int dx, int dz) const {
    const float ex = dx > 0 ? t.x1 + kProbe : t.x0 - kProbe;
    const float ez = dz > 0 ? t.z1 + kProbe : t.z0 - kProbe;
    if (dx != 0 && !HasTopAt(ex, pz, t.top, slot, &t.across[dx > 0 ? 1 : 0])) {
        return false;
    }
    if (dz != 0 && !HasTopAt(px, ez, t.top, slot, &t.across[dz > 0 ? 3 : 2])) {
        return false;
    }
    // Hints 0 to 3 serve the four edges and 4 to 7 the corners: dx = 1, dz = -1 gives 4 + 2 + 0 =
    // 6.
    return dx == 0 || dz == 0 ||
           HasTopAt(ex, ez, t.top, slot, &t.across[4 + (dx > 0 ? 2 : 0) + (dz > 0 ? 1 : 0)]);
}

// Finds the box's nearest point to the ball's centre and builds the contact from it; false means
// there is no contact to keep. Distance is the gap, negative when they overlap: a centre 0.4 above
// the top with radius 0.5 gives an upright normal and -0.1.
bool FloorGrid::BallContact(const Top& t, int slot, const glm::vec3& center, float radius,
                            float reach, FloorContact* contact) const {
    const glm::vec3 low(t.x0, t.y0, t.z0);
    const glm::vec3 high(t.x1, t.top, t.z1);
    glm::vec3 onBox = glm::clamp(center, low, high);
    const glm::vec3 out = center - onBox;
    const float length = glm::length(out);
    // Below this length the direction is mostly rounding error, and at zero the division would
    // fail.
    if (length > kInside) {
        contact->normal = out / length;
        contact->distance = length - radius;
    } else {
        // The centre is inside: out through the nearest face.
        const float gaps[6] = {center.x - low.x, high.x - center.x, center.y - low.y,
                               high.y - center.y, center.z - low.z, high.z - center.z};
        int face = 0;
        for (int i = 1; i < 6; ++i) {
            if (gaps[i] < gaps[face]) {
                face = i;
            }
        }
        // Faces come in pairs, lower before upper, so face 3 is axis 1, upper side: a normal
        // straight up.
        const int axis = face / 2;
        const bool upper = (face & 1) != 0;
        contact->normal = glm::vec3(0.0f);
        contact->normal[axis] = upper ? 1.0f : -1.0f;
        // The centre must first reach the face and then go a radius beyond it: 0.1 deep with
        // radius 0.5 gives -0.6.
        contact->distance = -gaps[face] - radius;
        onBox[axis] = upper ? high[axis] : low[axis];
    }
    // Out of reach within the step, a wall too: the ball cannot be stopped by it. (Resolve never
    // lets a body go faster than it came, so such a contact could only take a place.)
    if (contact->distance > reach) {
        return false;
    }
    if (onBox.y < t.top - kRim) {
        return true;  // a side face: a real wall
    }
    // Within 0.1 of an edge the contact is on the rim; both values are non-zero near a corner, and
    // both are zero in the middle of the top.
    const int dx = onBox.x > t.x1 - kRim ? 1 : (onBox.x < t.x0 + kRim ? -1 : 0);
    const int dz = onBox.z > t.z1 - kRim ? 1 : (onBox.z < t.z0 + kRim ? -1 : 0);
    // Near-upright rim contacts count too: a slight tilt under a fast body lets it sink in.
    if ((dx == 0 && dz == 0) || !EdgeIsInner(t, slot, onBox.x, onBox.z, dx, dz)) {
        return true;
    }
    const bool over =
        center.x >= t.x0 && center.x <= t.x1 && center.z >= t.z0 && center.z <= t.z1;
    if (!over) {
        return false;  // the box under the centre holds the ball; this edge must not push it
    }
    // A centre above the top has this normal already. It matters for a centre just inside, say
    // 0.05 from the side and 0.08 below the top: the nearest face is the side, which would shove
    // the ball along the floor, so it is lifted instead.
    contact->normal = glm::vec3(0.0f, 1.0f, 0.0f);
    contact->distance = center.y - radius - t.top;
    return true;
}

// Compares two upright boxes axis by axis; false means the contact is a seam to ignore. Unlike
// BallContact it does not test the distance against a reach, so the search area given to Near sets
// the limit.
bool FloorGrid::BoxContact(const Top& t, int slot, const glm::vec3& center, const glm::vec3& half,
                           FloorContact* contact) const {
    const glm::vec3 low = center - half;
    const glm::vec3 high = center + half;
    const glm::vec3 gaps(std::max(t.x0 - high.x, low.x - t.x1), std::max(t.y0 - high.y, low.y - t.top),
                         std::max(t.z0 - high.z, low.z - t.z1));
    // The largest gap marks the separating axis or, in an overlap, the shortest way out: -0.02 in
    // y against -0.5 in x gives a vertical contact 0.02 deep. Ties go to the vertical, so a box on
    // an edge is carried rather than pushed aside.
    const int axis = gaps.y >= gaps.x && gaps.y >= gaps.z ? 1 : (gaps.x >= gaps.z ? 0 : 2);
    const glm::vec3 boxCenter(0.5f * (t.x0 + t.x1), 0.5f * (t.y0 + t.top), 0.5f * (t.z0 + t.z1));
    contact->normal = glm::vec3(0.0f);
    contact->normal[axis] = center[axis] >= boxCenter[axis] ? 1.0f : -1.0f;
    contact->distance = gaps[axis];
    if (axis == 1 || low.y < t.top - kRim) {
        return true;
    }
    // A side contact of a box riding at this top's height: a seam when the floor goes on there.
    const int dx = static_cast<int>(contact->normal.x);
    const int dz = static_cast<int>(contact->normal.z);
    // The centre is clamped to this box's span, so the probe looks right beside it even when the
    // moving box's centre lies past its end. Only one of dx and dz is non-zero here, so corners do
    // not come up.
    return !EdgeIsInner(t, slot, std::clamp(center.x, t.x0, t.x1), std::clamp(center.z, t.z0, t.z1),
                        dx, dz);
}

int FloorGrid::BallContacts(const glm::vec3& center, float radius, float reach, int layer,
                            uint32_t mask, FloorContact* out, int capacity) {
    int count = 0;
    const glm::vec3 around(radius + reach);
    Near(center - around, center + around, layer, mask, [&](Collider* box, const glm::vec3&, const glm::vec3&) {
        const int slot = box->floorSlot_;
        // Testing capacity first keeps out[count] within the array. A rejected contact may have
        // been partly written, but the next one overwrites it; once the array is full, further
        // boxes are left out.
        if (count < capacity &&
            BallContact(tops_[static_cast<size_t>(slot)], slot, center, radius, reach, &out[count])) {
            ++count;
        }
    });
    return count;
}

int FloorGrid::BoxContacts(const glm::vec3& center, const glm::vec3& half, const glm::vec3& reach,
                           int layer, uint32_t mask, FloorContact* out, int capacity) {
    int count = 0;
    Near(center - half - reach, center + half + reach, layer, mask,
         [&](Collider* box, const glm::vec3&, const glm::vec3&) {
             const int slot = box->floorSlot_;
             if (count < capacity &&
                 BoxContact(tops_[static_cast<size_t>(slot)], slot, center, half, &out[count])) {
                 ++count;
             }
         });
    return count;
}

// Returns the velocity corrected so that the body does not pass through the contacts within the
// step, and sets pushOut to the shift that clears existing overlaps. The step must be above zero,
// since gaps are divided by it. Contacts past the first 64 are ignored.
glm::vec3 FloorGrid::Resolve(glm::vec3 velocity, const FloorContact* contacts, int count,
                             float step, glm::vec3* pushOut) {
    // Sequential impulses against static boxes: the body's mass drops out, friction and bounce are
    // nil in an arena, and a handful of contacts settle in a few rounds.
    constexpr int kRounds = 10;
    constexpr int kMost = 64;
    count = std::min(count, kMost);
    float applied[kMost];
    float least[kMost];  // the slowest approach each contact allows, the same every round
    bool inside = false;  // in one of the boxes: pushed out after the step
    for (int i = 0; i < count; ++i) {
        applied[i] = 0.0f;
        // A gap may be closed within the step but not crossed: 0.02 over a step of 0.01 allows an
        // approach of 2 units a second. When touching or overlapping, no approach is allowed.
        least[i] = contacts[i].distance > 0.0f ? -contacts[i].distance / step : 0.0f;
        inside = inside || contacts[i].distance < 0.0f;
    }
    for (int round = 0; round < kRounds; ++round) {
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const FloorContact& c = contacts[i];
            // Moving in at 5 where 2 is allowed gives a change of 3. A later round may take back
            // what another contact made needless, but the total stays at or above zero, so a
            // contact can push and not pull.
            const float change = std::max(least[i] - glm::dot(velocity, c.normal), -applied[i]);
            if (change > 1e-7f || change < -1e-7f) {
                applied[i] += change;
                velocity += c.normal * change;
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    // Overlaps are cleared by a shift kept apart from the velocity, so being pushed out does not
    // leave the body with extra speed.
    glm::vec3 out(0.0f);
    for (int round = 0; inside && round < kRounds; ++round) {
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const FloorContact& c = contacts[i];
            // Only the depth still left after earlier pushes is added: two flush tiles, each 0.1
            // deep, lift the body by 0.1 and not 0.2.
            const float depth = -c.distance - glm::dot(out, c.normal);
            if (c.distance < 0.0f && depth > 1e-6f) {
                out += c.normal * depth;
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    *pushOut = out;
    return velocity;
}

// Measures from the box's nearest point, in squares to save the root. Exact touching does not
// count, while a centre inside gives length zero and overlaps for any radius but zero.
bool FloorGrid::BallOverlaps(const glm::vec3& center, float radius, const glm::vec3& low,
                             const glm::vec3& high) {
    const glm::vec3 out = center - glm::clamp(center, low, high);
    return glm::dot(out, out) < radius * radius;
}

bool FloorGrid::BoxOverlaps(const glm::vec3& center, const glm::quat& rotation,
                            const glm::vec3& half, const glm::vec3& low, const glm::vec3& high) {
    // Separating axes of an upright box and a turned one: the three faces of each and the nine
    // crossings of their edges.
    const glm::vec3 e = 0.5f * (high - low);
    const glm::vec3 t = center - 0.5f * (high + low);
    const glm::mat3 m = glm::mat3_cast(rotation);
    float r[3][3];
    float a[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // GLM stores columns first, so the indices swap: r[i][j] is the part of the turned
            // box's axis j along world axis i.
            r[i][j] = m[j][i];
            // The small addition is for nearly parallel edges: their crossing shrinks to almost
            // nothing, and without it the test would compare zero with zero and report boxes that
            // overlap as apart.
            a[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (std::abs(t[i]) >= e[i] + half[0] * a[i][0] + half[1] * a[i][1] + half[2] * a[i][2]) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        // The offset between the centres, measured along the turned box's axis j.
        const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) >= e[0] * a[0][j] + e[1] * a[1][j] + e[2] * a[2][j] + half[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // Each box's reach along the crossing of upright edge i and turned edge j. The axis is
            // not of unit length, but both sides of the comparison scale alike.
            const float ra = e[i1] * a[i2][j] + e[i2] * a[i1][j];
            const float rb = half[j1] * a[i][j2] + half[j2] * a[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) {
                return false;
            }
        }
    }
    return true;
}

bool FloorGrid::RayInCell(int cx, int cz, const glm::vec3& origin, const glm::vec3& direction,
                          uint32_t layerMask, float* nearest, int* nearestSlot, glm::vec3* normal) {
    const std::vector<int>* list = Cell(cx, cz);
    if (list == nullptr) {
        return false;
    }
    bool found = false;
    for (const int slot : *list) {
        Top& t = tops_[static_cast<size_t>(slot)];
        // A box is listed in several cells but is tested whole, so one visit per ray is enough.
        if (t.seen == stamp_) {
            continue;
        }
        t.seen = stamp_;
        if ((layerMask & (1u << t.layer)) == 0 || !Live(t)) {
            continue;
        }
        const glm::vec3 low(t.x0, t.y0, t.z0);
        const glm::vec3 high(t.x1, t.top, t.z1);
        if (glm::all(glm::greaterThanEqual(origin, low)) && glm::all(glm::lessThanEqual(origin, high))) {
            continue;  // starts inside
        }
        // Narrows the stretch of ray inside the box, axis by axis. Starting leave at the nearest
        // hit so far rules out boxes farther away. From y = 5 straight down onto a top at 0, enter
        // becomes 5 and the normal points up.
        float enter = 0.0f;
        float leave = *nearest;
        int axisIn = -1;
        for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
            if (std::abs(direction[axis]) < 1e-12f) {
                if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                    // The ray runs beside this pair of faces and cannot enter; a negative leave
                    // ends the loop and fails the test below.
                    leave = -1.0f;
                }
                continue;
            }
            float near = (low[axis] - origin[axis]) / direction[axis];
            float far = (high[axis] - origin[axis]) / direction[axis];
            if (near > far) {
                std::swap(near, far);
            }
            // The first axis that is not parallel is taken even if its near face lies behind the
            // origin, so axisIn is set; enter still does not drop below zero.
            if (near > enter || axisIn < 0) {
                enter = std::max(enter, near);
                axisIn = axis;
            }
            leave = std::min(leave, far);
        }
        // Strictly nearer, so of two boxes hit at the same distance the first one found stays.
        if (axisIn >= 0 && enter <= leave && enter < *nearest) {
            *nearest = enter;
            *nearestSlot = slot;
            *normal = glm::vec3(0.0f);
            (*normal)[axisIn] = direction[axisIn] > 0.0f ? -1.0f : 1.0f;
            found = true;
        }
    }
    return found;
}

// Reach and hit distance count in lengths of direction, so they are in units only when direction
// has length one. A null hit asks just whether something is struck.
bool FloorGrid::Raycast(const glm::vec3& origin, const glm::vec3& direction, float reach,
                        uint32_t layerMask, RaycastHit* hit) {
    if (TopCount() == 0 || maxX_ < minX_) {
        return false;
    }
    // A new stamp makes the marks left by earlier rays stale without clearing them.
    ++stamp_;
    float nearest = reach;
    int nearestSlot = -1;
    glm::vec3 normal(0.0f);
    WalkGridRay(origin, direction, reach, kCell, minX_, maxX_, minZ_, maxZ_, CellOf, [&](int cx, int cz) {
        RayInCell(cx, cz, origin, direction, layerMask, &nearest, &nearestSlot, &normal);
        // The walk is given a distance and not just a yes, because a box listed in this cell may
        // be struck farther along, with a nearer one still to come in between.
        return nearestSlot >= 0 ? nearest : std::numeric_limits<float>::infinity();
    });
    if (nearestSlot < 0 || nearest > reach) {
        return false;
    }
    if (hit != nullptr) {
        hit->collider = tops_[static_cast<size_t>(nearestSlot)].box;
        hit->point = origin + direction * nearest;
        hit->normal = normal;
        hit->distance = nearest;
    }
    return true;
}

}  // namespace arena
