#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Placement.h"

namespace arena {

// Notices when game code moves, scales or re-layers the objects that carry
// static colliders. The watch listens to each watched object and to its
// parents (GameObject::SetListener): a set value puts the object on a list, and
// a scan compares only the listed objects with the values seen last time,
// parents before children, visiting the colliders below a real change. An
// object whose height alone was set (a sinking tile, GameObject::SetHeight)
// waits on a list of its own and, when all it places is floor slabs, is placed
// after the others without comparing or sorting. A still arena of thousands of
// tiles costs nothing; a step costs what moved in it.
//
// The watch takes the listener slot of the objects it watches and gives it back
// when they leave the watch or the watch goes.
class TransformWatch final : public PlacementListener {
public:
    TransformWatch();
    ~TransformWatch();
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Starts watching a static collider's object (its placement as of now counts as seen).
    void Add(Collider* collider);
    void Remove(Collider* collider);
    // The object is going away; it is dropped from the watch before the next scan.
    void Forget(const GameObject* object);
    const std::vector<Collider*>& Colliders() const { return colliders_; }

    // Calls visit(collider, ownerPlacement, heightOnly) for every watched collider in the world
    // whose object or a parent of it changed placement or layer since the last scan (one out of
    // the world is placed afresh when it comes back). heightOnly: only the object's own height
    // changed (a sinking tile), so the placement differs from the last one visited in its
    // position's y alone.
    template <class Visit>
    void Scan(Visit&& visit);

    void PlacementSet(GameObject* object) override;
    // A sinking tile's height: kept apart from the other changes, and when all its object
    // places is a floor slab the scan sets the new height without comparing or sorting.
    void HeightSet(GameObject* object) override;

private:
    struct Node {
        GameObject* object = nullptr;  // null once the object went
        const GameObject* parentObject = nullptr;
        int parent = -1;
        int firstChild = -1;  // nodes below, linked through nextSibling
        int nextSibling = -1;
        int layer = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        Placement world;  // out of date while worldStale
        Collider* first = nullptr;
        uint32_t stamp = 0;
        bool listed = false;     // on changed_
        bool raised = false;     // on raised_
        bool visitOnce = false;  // new in a rebuild: its colliders may not match it yet
        // A node without children whose colliders are all out of the world skips composing its
        // placement (a sunk tile's landing volume, carried down with the tile): its colliders are
        // placed afresh when they come back, and WorldOf composes it when something asks.
        bool worldStale = false;
    };
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    int NodeFor(GameObject* object, bool fromRebuild);
    void Link(Collider* collider);
    void Rebuild();
    void Release(std::vector<Node>& nodes);
    bool ParentsChanged() const;
    const Placement& WorldOf(int index);
    bool AnyInWorld(const Node& n) const {
        for (const Collider* c = n.first; c != nullptr; c = c->nextOnNode_) {
            if (c->inWorld_) {
                return true;
            }
        }
        return false;
    }
    // Carried along by its parent with nothing to place: only its placement goes out of date. Its
    // own values are compared when it is listed itself (later in this scan, or in another).
    bool CarriedIdle(const Node& n) const {
        return n.firstChild < 0 && !n.visitOnce && !AnyInWorld(n);
    }
    template <class Visit>
    void Update(int index, bool parentMoved, Visit& visit);
    // Whether a node whose height alone was set can be placed by Raise: every collider it places is
    // on the floor grid (whose heights do not depend on the order they are set in) and nothing
    // below it needs placing.
    bool RaisesSlabsOnly(const Node& n) const;
    template <class Visit>
    void Raise(int index, Visit& visit);
    // A node just placed at n.world: visits its colliders in the world, then what rides on it.
    template <class Visit>
    void Placed(const Node& n, bool heightOnly, Visit& visit);
    void List(Node& n, int index);

    std::vector<Collider*> colliders_;
    std::vector<Node> nodes_;
    std::unordered_map<const GameObject*, int> index_;
    std::vector<Node> oldNodes_;
    std::unordered_map<const GameObject*, int> oldIndex_;
    std::vector<int> changed_;  // nodes whose object had a value set since the last scan
    std::vector<int> raised_;   // nodes whose object had only its height set (GameObject::SetHeight)
    std::vector<int> pending_;  // changed_ as it was before a rebuild
    bool dirty_ = false;
    uint32_t stamp_ = 0;
    uint64_t parentChangesSeen_ = 0;
};

template <class Visit>
void TransformWatch::Scan(Visit&& visit) {
    // Only a parent change anywhere since the last scan can have moved a listed object.
    const uint64_t parentChanges = GameObject::ParentChanges();
    if (!dirty_ && parentChanges != parentChangesSeen_ && ParentsChanged()) {
        dirty_ = true;
    }
    parentChangesSeen_ = parentChanges;
    if (dirty_) {
        Rebuild();
    }
    if (changed_.empty() && raised_.empty()) {
        return;
    }
    ++stamp_;
    // A raised node that places more than slabs takes the common path, in its turn.
    size_t kept = 0;
    for (const int index : raised_) {
        Node& n = nodes_[static_cast<size_t>(index)];
        if (n.listed || n.object == nullptr) {
            n.raised = false;
        } else if (!RaisesSlabsOnly(n)) {
            n.raised = false;
            List(n, index);
        } else {
            raised_[kept++] = index;
        }
    }
    raised_.resize(kept);
    // Parents were made before their children, so in index order a parent's world placement
    // is up to date before a child reads it.
    std::sort(changed_.begin(), changed_.end());
    for (const int index : changed_) {
        Node& n = nodes_[static_cast<size_t>(index)];
        n.listed = false;
        if (n.stamp != stamp_ && n.object != nullptr) {
            Update(index, false, visit);
        }
    }
    changed_.clear();
    // After the others: a parent moved in this scan has placed these already (stamped), and any
    // other parent's placement is up to date.
    for (const int index : raised_) {
        Node& n = nodes_[static_cast<size_t>(index)];
        n.raised = false;
        if (n.stamp != stamp_) {
            Raise(index, visit);
        }
    }
    raised_.clear();
}

template <class Visit>
void TransformWatch::Raise(int index, Visit& visit) {
    Node& n = nodes_[static_cast<size_t>(index)];
    n.stamp = stamp_;
    const glm::vec3& local = n.object->LocalPosition();
    if (Same(local.y, n.position.y)) {
        return;
    }
    n.position.y = local.y;
    if (n.firstChild < 0 && !AnyInWorld(n)) {
        n.worldStale = true;
        return;
    }
    // The sums of Update's height-only path; in an unturned frame x and z keep what they were.
    if (n.parent < 0) {
        n.world.position = n.position;
    } else if (const Placement& outer = WorldOf(n.parent); !outer.IsUnturned()) {
        n.world.position = outer.PositionOf(n.position);
    } else if (outer.position == glm::vec3(0.0f) && outer.scale == glm::vec3(1.0f)) {
        n.world.position.y = n.position.y;
    } else {
        n.world.position.y = outer.position.y + outer.scale.y * n.position.y;
    }
    Placed(n, true, visit);
}

template <class Visit>
void TransformWatch::Update(int index, bool parentMoved, Visit& visit) {
    Node& n = nodes_[static_cast<size_t>(index)];
    if (parentMoved && CarriedIdle(n)) {
        n.worldStale = true;
        return;
    }
    const GameObject* o = n.object;
    bool changed = parentMoved || n.visitOnce;
    // Its frame as visited last still holds but for the height: the parent's frame is the one it
    // was composed in (a parent's move recomposes its children or leaves them stale).
    bool heightOnly = !changed && !n.worldStale;
    n.visitOnce = false;
    // Bit for bit: cheaper than float compares, and a NaN does not count as a change every
    // step.
    if (!Same(o->LocalPosition(), n.position) || !Same(o->LocalRotation(), n.rotation) ||
        !Same(o->LocalScale(), n.scale) || o->Layer() != n.layer) {
        heightOnly = heightOnly && Same(o->LocalPosition().x, n.position.x) &&
                     Same(o->LocalPosition().z, n.position.z) && Same(o->LocalRotation(), n.rotation) &&
                     Same(o->LocalScale(), n.scale) && o->Layer() == n.layer;
        n.position = o->LocalPosition();
        n.rotation = o->LocalRotation();
        n.scale = o->LocalScale();
        n.layer = o->Layer();
        changed = true;
    }
    n.stamp = stamp_;
    if (!changed) {
        return;
    }
    if (n.firstChild < 0 && !AnyInWorld(n)) {
        n.worldStale = true;
        return;
    }
    const Placement outer = n.parent >= 0 ? WorldOf(n.parent) : Placement{};
    if (heightOnly) {
        n.world.position = outer.PositionOf(n.position);
    } else {
        n.world = outer.Then(n.position, n.rotation, n.scale);
    }
    n.worldStale = false;
    Placed(n, heightOnly, visit);
}

template <class Visit>
void TransformWatch::Placed(const Node& n, bool heightOnly, Visit& visit) {
    for (Collider* c = n.first; c != nullptr; c = c->nextOnNode_) {
        if (c->inWorld_) {
            visit(c, n.world, heightOnly);
        }
    }
    for (int child = n.firstChild; child >= 0;
         child = nodes_[static_cast<size_t>(child)].nextSibling) {
        Node& c = nodes_[static_cast<size_t>(child)];
        if (CarriedIdle(c)) {
            c.worldStale = true;  // decided here: most children of a sinking tile are like this
        } else {
            Update(child, true, visit);
        }
    }
}

}  // namespace arena
