/*
 * Hands out spawn points in random order without repeats until all are taken. Awake lists the
 * owner and its descendants; PreparePositions frees the points and GetSpawn takes them.
 */
#include "game/arena/StartPositions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace arena {

namespace {

// Depth first, parents before children: the order the scene lists them in.
void GatherPlacements(GameObject* node, std::vector<GameObject*>& out) {
    out.push_back(node);
    for (int i = 0; i < node->ChildCount(); ++i) {
        GatherPlacements(node->Child(i), out);
    }
}

}  // namespace

void StartPositions::Awake() {
    PublishInstance(this);
    startPositions.clear();
    GatherPlacements(Owner(), startPositions);
    // The owner is entry 0 and no spawn point, so flag i belongs to startPositions[i + 1].
    isPosAvailable.assign(startPositions.size() - 1, false);
}

void StartPositions::PreparePositions() {
    isPosAvailable.assign(isPosAvailable.size(), true);
}

GameObject* StartPositions::GetSpawn() {
    const int count = SpawnCount();
    if (count == 0) {
        return Owner();
    }
    isLoop = false;
    posID = Random::Range(0, count);
    // Searches upwards from the random start and wraps once. With 3 points all taken and a start
    // at 1, the second wrap frees them all and takes point 0.
    while (!isPosAvailable[static_cast<size_t>(posID)]) {
        posID++;
        if (posID >= count) {
            posID = 0;
            if (isLoop) {
                PreparePositions();
                break;
            }
            isLoop = true;
        }
    }
    isPosAvailable[static_cast<size_t>(posID)] = false;
    return startPositions[static_cast<size_t>(posID) + 1];
}

GameObject* StartPositions::GetRespawn() const {
    return startPositions.size() > 1 ? startPositions[1] : Owner();
}

}  // namespace arena
