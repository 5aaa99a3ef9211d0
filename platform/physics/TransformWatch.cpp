/*
 * Tracks which watched objects moved, without polling them. An object with a collider, and each of
 * its parents, gets a node holding the local values last seen and a cached world placement; the
 * watch registers as the object's listener with the node's index as tag. PlacementSet then queues
 * that index in changed_, HeightSet in raised_. Add extends the tree at once unless a rebuild is
 * due, while Remove and Forget set dirty_, and Rebuild makes the tree anew without losing queued
 * changes.
 */
#include "platform/physics/TransformWatch.h"
#include "platform/core/SwapRemove.h"

#include <utility>

namespace arena {

TransformWatch::TransformWatch() {
    colliders_.reserve(4096);
    nodes_.reserve(4096);
    oldNodes_.reserve(4096);
    changed_.reserve(1024);
    raised_.reserve(2048);
    pending_.reserve(1024);
}

TransformWatch::~TransformWatch() {
    Release(nodes_);
}

void TransformWatch::Release(std::vector<Node>& nodes) {
    for (const Node& n : nodes) {
        if (n.object != nullptr && n.object->Listener() == this) {
            n.object->SetListener(nullptr);
        }
    }
}

void TransformWatch::Add(Collider* collider) {
    if (collider->watchSlot_ >= 0) {
        return;
    }
    collider->watchSlot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(collider);
    collider->nextOnNode_ = nullptr;
    collider->watchNode_ = -1;
    // While a rebuild is due the collider stays without a node; Rebuild gives one to everything in
    // colliders_.
    if (!dirty_) {
        collider->watchNode_ = NodeFor(collider->Owner(), false);
        Link(collider);
    }
}

void TransformWatch::Remove(Collider* collider) {
    const int slot = collider->watchSlot_;
    if (slot < 0) {
        return;
    }
    SwapRemove(colliders_, static_cast<size_t>(slot), [](Collider* c) -> int& { return c->watchSlot_; });
    collider->watchSlot_ = -1;
    collider->watchNode_ = -1;
    collider->nextOnNode_ = nullptr;
    // Its node (and parents) may now watch nothing and outlive their objects.
    dirty_ = true;
}

void TransformWatch::Forget(const GameObject* object) {
    auto found = index_.find(object);
    if (found == index_.end()) {
        return;
    }
    Node& n = nodes_[static_cast<size_t>(found->second)];
    if (n.object != nullptr && n.object->Listener() == this) {
        n.object->SetListener(nullptr);
    }
    // The node stays in place, emptied, because tags and parent links are indices into nodes_ that
    // erasing would shift.
    n.object = nullptr;
    dirty_ = true;
}

void TransformWatch::PlacementSet(GameObject* object) {
    // Every object the watch listens to carries the index of its node (set again by a rebuild).
    const int index = object->ListenerTag();
    if (index < 0 || static_cast<size_t>(index) >= nodes_.size() ||
        nodes_[static_cast<size_t>(index)].object != object) {
        return;
    }
    List(nodes_[static_cast<size_t>(index)], index);
}

void TransformWatch::HeightSet(GameObject* object) {
    const int index = object->ListenerTag();
    if (index < 0 || static_cast<size_t>(index) >= nodes_.size() ||
        nodes_[static_cast<size_t>(index)].object != object) {
        return;
    }
    Node& n = nodes_[static_cast<size_t>(index)];
    // A node already in changed_ needs no second entry. The reverse can happen: raised first and
    // listed later, it sits in both, and Rebuild checks listed to carry it over once.
    if (!n.listed && !n.raised) {
        n.raised = true;
        raised_.push_back(index);
    }
}

void TransformWatch::List(Node& n, int index) {
    if (!n.listed) {
        n.listed = true;
        changed_.push_back(index);
    }
}

bool TransformWatch::RaisesSlabsOnly(const Node& n) const {
    if (n.visitOnce || n.worldStale) {
        return false;
    }
    // A collider outside the world does not matter, but a single one in it with onFloor_ clear
    // makes the answer false.
    for (const Collider* c = n.first; c != nullptr; c = c->nextOnNode_) {
        if (c->inWorld_ && !c->onFloor_) {
            return false;
        }
    }
    for (int child = n.firstChild; child >= 0;
         child = nodes_[static_cast<size_t>(child)].nextSibling) {
        if (!CarriedIdle(nodes_[static_cast<size_t>(child)])) {
            return false;
        }
    }
    return true;
}

// Goes up only as far as placements are stale, so a node whose parent changed must be marked stale
// itself. The reference points into nodes_ and may dangle once a node is added.
const Placement& TransformWatch::WorldOf(int index) {
    Node& n = nodes_[static_cast<size_t>(index)];
    if (n.worldStale) {
        const Placement outer = n.parent >= 0 ? WorldOf(n.parent) : Placement{};
        n.world = outer.Then(n.position, n.rotation, n.scale);
        n.worldStale = false;
    }
    return n.world;
}

// Looks only at nodes in changed_: a new parent goes unnoticed here until something lists the
// object.
bool TransformWatch::ParentsChanged() const {
    for (const int index : changed_) {
        const Node& n = nodes_[static_cast<size_t>(index)];
        if (n.object != nullptr && n.object->Parent() != n.parentObject) {
            return true;
        }
    }
    return false;
}

void TransformWatch::Link(Collider* collider) {
    Node& node = nodes_[static_cast<size_t>(collider->watchNode_)];
    collider->nextOnNode_ = node.first;
    node.first = collider;
}

int TransformWatch::NodeFor(GameObject* object, bool fromRebuild) {
    auto found = index_.find(object);
    if (found != index_.end()) {
        return found->second;
    }
    // Parents are made first, so a parent's index is lower than its children's: for a collider on
    // C under B under A, an empty tree gives A 0, B 1 and C 2.
    const int parent = object->Parent() != nullptr ? NodeFor(object->Parent(), fromRebuild) : -1;
    Node n;
    n.object = object;
    n.parentObject = object->Parent();
    n.parent = parent;
    auto old = fromRebuild ? oldIndex_.find(object) : oldIndex_.end();
    // The parent must match as well, since the cached world placement was computed through it. A
    // forgotten object's node holds null, so a new object at the same address does not inherit its
    // values.
    if (old != oldIndex_.end() && oldNodes_[static_cast<size_t>(old->second)].object == object &&
        oldNodes_[static_cast<size_t>(old->second)].parentObject == n.parentObject) {
        // Keep what was seen, so a change made before the rebuild is still noticed.
        const Node& seen = oldNodes_[static_cast<size_t>(old->second)];
        n.position = seen.position;
        n.rotation = seen.rotation;
        n.scale = seen.scale;
        n.layer = seen.layer;
        n.world = seen.world;
        n.worldStale = seen.worldStale;
    } else {
        n.position = object->LocalPosition();
        n.rotation = object->LocalRotation();
        n.scale = object->LocalScale();
        n.layer = object->Layer();
        const Placement outer = parent >= 0 ? WorldOf(parent) : Placement{};
        n.world = outer.Then(n.position, n.rotation, n.scale);
        // The values just read count as seen, so a move made before the rebuild would go
        // unnoticed; listing the node once makes up for that. A node made by Add is not listed.
        n.visitOnce = fromRebuild;
    }
    const int index = static_cast<int>(nodes_.size());
    if (parent >= 0) {
        Node& p = nodes_[static_cast<size_t>(parent)];
        n.nextSibling = p.firstChild;
        p.firstChild = index;
    }
    nodes_.push_back(n);
    index_.emplace(object, index);
    object->SetListener(this, index);
    if (n.visitOnce) {
        nodes_.back().listed = true;
        changed_.push_back(index);
    }
    return index;
}

void TransformWatch::Rebuild() {
    oldNodes_.swap(nodes_);
    oldIndex_.swap(index_);
    nodes_.clear();
    index_.clear();
    // Queued indices refer to the old nodes and are set aside, because NodeFor adds new indices to
    // changed_ below.
    pending_.swap(changed_);
    changed_.clear();
    // A height set before the rebuild is a change like any other to the new nodes.
    for (const int old : raised_) {
        if (!oldNodes_[static_cast<size_t>(old)].listed) {
            pending_.push_back(old);
        }
    }
    raised_.clear();
    for (Collider* c : colliders_) {
        c->nextOnNode_ = nullptr;
        c->watchNode_ = NodeFor(c->Owner(), true);
        Link(c);
    }
    // What was listed before stays listed, under its new index.
    for (const int old : pending_) {
        const GameObject* object = oldNodes_[static_cast<size_t>(old)].object;
        auto found = object != nullptr ? index_.find(object) : index_.end();
        if (found != index_.end() && !nodes_[static_cast<size_t>(found->second)].listed) {
            nodes_[static_cast<size_t>(found->second)].listed = true;
            changed_.push_back(found->second);
        }
    }
    pending_.clear();
    // Objects no longer watched get their listener slot back.
    for (const Node& n : oldNodes_) {
        // This runs after the new tree is complete, so an object still watched keeps the listener
        // NodeFor set.
        if (n.object != nullptr && index_.find(n.object) == index_.end() &&
            n.object->Listener() == this) {
            n.object->SetListener(nullptr);
        }
    }
    oldNodes_.clear();
    oldIndex_.clear();
    dirty_ = false;
}

}  // namespace arena
