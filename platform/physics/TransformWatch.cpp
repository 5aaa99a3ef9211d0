#include "platform/physics/TransformWatch.h"

#include <utility>

namespace arena {

TransformWatch::TransformWatch() {
    colliders_.reserve(4096);
    nodes_.reserve(4096);
    reach_.reserve(4096);
}

void TransformWatch::Add(Collider* collider) {
    if (collider->watchSlot_ >= 0) {
        return;
    }
    collider->watchSlot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(collider);
    collider->nextOnNode_ = nullptr;
    collider->watchNode_ = -1;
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
    colliders_[static_cast<size_t>(slot)] = colliders_.back();
    colliders_[static_cast<size_t>(slot)]->watchSlot_ = slot;
    colliders_.pop_back();
    collider->watchSlot_ = -1;
    collider->watchNode_ = -1;
    collider->nextOnNode_ = nullptr;
    // Its node (and parents) may now watch nothing and outlive their objects.
    dirty_ = true;
}

void TransformWatch::Forget(const GameObject* object) {
    if (!dirty_ && index_.find(object) != index_.end()) {
        dirty_ = true;
    }
}

void TransformWatch::Link(Collider* collider) {
    Reach& reach = reach_[static_cast<size_t>(collider->watchNode_)];
    collider->nextOnNode_ = reach.first;
    reach.first = collider;
}

int TransformWatch::NodeFor(const GameObject* object, bool fromRebuild) {
    auto found = index_.find(object);
    if (found != index_.end()) {
        return found->second;
    }
    const int parent = object->Parent() != nullptr ? NodeFor(object->Parent(), fromRebuild) : -1;
    Node n;
    Reach r;
    n.object = object;
    n.parentObject = object->Parent();
    n.parent = parent;
    auto old = fromRebuild ? oldIndex_.find(object) : oldIndex_.end();
    if (old != oldIndex_.end() &&
        oldNodes_[static_cast<size_t>(old->second)].parentObject == n.parentObject) {
        // Keep what was seen, so a change made before the rebuild is still noticed.
        const Node& seen = oldNodes_[static_cast<size_t>(old->second)];
        n.position = seen.position;
        n.rotation = seen.rotation;
        n.scale = seen.scale;
        n.layer = seen.layer;
        r.world = oldReach_[static_cast<size_t>(old->second)].world;
    } else {
        n.position = object->LocalPosition();
        n.rotation = object->LocalRotation();
        n.scale = object->LocalScale();
        n.layer = object->Layer();
        const Placement outer =
            parent >= 0 ? reach_[static_cast<size_t>(parent)].world : Placement{};
        r.world = outer.Then(n.position, n.rotation, n.scale);
        n.visitOnce = fromRebuild;
    }
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    reach_.push_back(r);
    index_.emplace(object, index);
    return index;
}

void TransformWatch::Rebuild() {
    oldNodes_.swap(nodes_);
    oldReach_.swap(reach_);
    oldIndex_.swap(index_);
    nodes_.clear();
    reach_.clear();
    index_.clear();
    for (Collider* c : colliders_) {
        c->nextOnNode_ = nullptr;
        c->watchNode_ = NodeFor(c->Owner(), true);
        Link(c);
    }
    oldNodes_.clear();
    oldReach_.clear();
    oldIndex_.clear();
    dirty_ = false;
}

}  // namespace arena
