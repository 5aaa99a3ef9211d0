#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Placement.h"

namespace arena {

// Notices when game code moves, scales or re-layers the objects that carry
// static colliders. Objects do not announce changes, so every step compares
// the local values of each watched object, and of its parents, with the values
// seen last time. Each object is compared once however many colliders it
// carries, parents before children, and only the colliders below a change are
// visited: a still arena of thousands of tiles costs a few microseconds.
class TransformWatch {
public:
    TransformWatch();

    // Starts watching a static collider's object (its placement as of now counts as seen).
    void Add(Collider* collider);
    void Remove(Collider* collider);
    // The object is going away; it is dropped from the watch before the next scan.
    void Forget(const GameObject* object);
    int WatchedCount() const { return static_cast<int>(colliders_.size()); }
    const std::vector<Collider*>& Colliders() const { return colliders_; }

    // Calls visit(collider, ownerPlacement) for every watched collider whose object or a
    // parent of it changed placement or layer since the last scan.
    template <class Visit>
    void Scan(Visit&& visit);

private:
    // What every scan reads, kept small: the scan streams through all of them.
    struct Node {
        const GameObject* object = nullptr;
        const GameObject* parentObject = nullptr;
        int parent = -1;
        int layer = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        uint32_t stamp = 0;
        bool visitOnce = false;  // new in a rebuild: its colliders may not match it yet
    };
    // What only a change needs, at the same index as its node.
    struct Reach {
        Placement world;
        Collider* first = nullptr;
    };
    // Objects are scattered over the heap; their fields are fetched this many nodes ahead.
    static constexpr size_t kAhead = 8;
    static void Prefetch(const GameObject* object) {
        const char* at = reinterpret_cast<const char*>(object);
        __builtin_prefetch(at + 64);
        __builtin_prefetch(at + 128);
        __builtin_prefetch(at + 192);
    }
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    int NodeFor(const GameObject* object, bool fromRebuild);
    void Link(Collider* collider);
    void Rebuild();
    template <class Visit>
    bool Pass(Visit& visit);

    std::vector<Collider*> colliders_;
    std::vector<Node> nodes_;
    std::vector<Reach> reach_;
    std::unordered_map<const GameObject*, int> index_;
    std::vector<Node> oldNodes_;
    std::vector<Reach> oldReach_;
    std::unordered_map<const GameObject*, int> oldIndex_;
    bool dirty_ = false;
    uint32_t stamp_ = 0;
};

template <class Visit>
void TransformWatch::Scan(Visit&& visit) {
    if (dirty_) {
        Rebuild();
    }
    if (!Pass(visit)) {
        // An object changed parents: the tree is rebuilt and scanned again.
        Rebuild();
        Pass(visit);
    }
}

template <class Visit>
bool TransformWatch::Pass(Visit& visit) {
    ++stamp_;
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            Prefetch(nodes_[i + kAhead].object);
        }
        Node& n = nodes_[i];
        const GameObject* o = n.object;
        if (o->Parent() != n.parentObject) {
            dirty_ = true;
            return false;
        }
        bool changed =
            n.visitOnce || (n.parent >= 0 && nodes_[static_cast<size_t>(n.parent)].stamp == stamp_);
        n.visitOnce = false;
        // Bit for bit: cheaper than float compares, and a NaN does not count as a change every
        // step.
        if (!Same(o->LocalPosition(), n.position) || !Same(o->LocalRotation(), n.rotation) ||
            !Same(o->LocalScale(), n.scale) || o->Layer() != n.layer) {
            n.position = o->LocalPosition();
            n.rotation = o->LocalRotation();
            n.scale = o->LocalScale();
            n.layer = o->Layer();
            changed = true;
        }
        if (!changed) {
            continue;
        }
        n.stamp = stamp_;
        Reach& r = reach_[i];
        const Placement outer =
            n.parent >= 0 ? reach_[static_cast<size_t>(n.parent)].world : Placement{};
        r.world = outer.Then(n.position, n.rotation, n.scale);
        for (Collider* c = r.first; c != nullptr; c = c->nextOnNode_) {
            visit(c, r.world);
        }
    }
    return true;
}

}  // namespace arena
