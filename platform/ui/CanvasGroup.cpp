/*
 * Combines the groups on an object and its ancestors by walking up the parents on each query,
 * keeping no result between calls. A caller that holds a list from GroupsAbove compares Generation
 * to learn when to gather it again.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace arena {
namespace {

// Walks the groups from object upwards, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // A disabled group is skipped before its ignoreParentGroups is read, so it cannot end the
        // walk.
        if (g == nullptr || !g->Enabled()) {
            continue;
        }
        visit(*g);
        if (g->ignoreParentGroups) {
            return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

CanvasGroup::CanvasGroup() {
    ++Made();
}

CanvasGroup::~CanvasGroup() {
    // Counts up here too: a count of living groups could return to an old value and hide a change.
    ++Made();
}

uint64_t& CanvasGroup::Made() {
    static uint64_t count = 0;
    return count;
}

uint64_t CanvasGroup::Generation() {
    return Made() + GameObject::ParentChanges();
}

void CanvasGroup::GroupsAbove(const GameObject* object, std::vector<const CanvasGroup*>& out) {
    out.clear();
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // Disabled groups and those above an ignoreParentGroups stay listed, since switching a
        // flag does not move Made.
        if (g == nullptr) {
            continue;
        }
        out.push_back(g);
    }
}

}  // namespace arena
