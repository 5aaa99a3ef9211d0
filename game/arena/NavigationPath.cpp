/*
 * Keeps one list of path points per run and answers the bots' queries by index into it. Awake
 * fills the list from the children, AssignPath replaces it as a whole, and OnDestroy empties it.
 * Lookups check the range of an id, because an id kept from an earlier list may not fit the
 * present one.
 */
#include "game/arena/NavigationPath.h"

#include "game/arena/ItemMagnet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace arena {

std::vector<ItemMagnet*>& NavigationPath::pathGo() {
    struct Points {
        std::vector<ItemMagnet*> magnets;
    };
    return Runtime::CurrentState().Get<Points>().magnets;
}

void NavigationPath::Awake() {
    std::vector<ItemMagnet*>& points = pathGo();
    points.clear();
    Owner()->GetComponentsInChildren(points);
}

void NavigationPath::OnDestroy() {
    // The magnets go with the scene; bots of a later scene must not follow stale pointers.
    pathGo().clear();
}

void NavigationPath::AssignPath(const std::vector<ItemMagnet*>& magnets) {
    pathGo() = magnets;
}

int32_t NavigationPath::GetPathID() {
    return Random::Range(0, static_cast<int>(pathGo().size()));
}

int32_t NavigationPath::GetPathID(const glm::vec3& position) {
    const std::vector<ItemMagnet*>& points = pathGo();
    float bestDistance = 9999.0f;
    // 99 stands for no magnet found and leads to the random pick below; a magnet has to lie nearer
    // than 9999 to be chosen.
    int32_t bestId = 99;
    for (size_t i = 0; i < points.size(); ++i) {
        const ItemMagnet* magnet = points[i];
        // Skipped magnets still advance i, so the result remains an index into pathGo().
        if (!magnet->IsActive()) {
            continue;
        }
        const float distance = glm::distance(position, magnet->InitPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            bestId = static_cast<int32_t>(i);
        }
    }
    if (bestId == 99) {
        return GetPathID();
    }
    return bestId;
}

glm::vec3 NavigationPath::GetPathGo(int32_t id) {
    const std::vector<ItemMagnet*>& points = pathGo();
    if (id < 0 || static_cast<size_t>(id) >= points.size()) {
        return glm::vec3(0.0f);
    }
    return points[static_cast<size_t>(id)]->InitPosition();
}

bool NavigationPath::VerifyPath(int32_t id) {
    const std::vector<ItemMagnet*>& points = pathGo();
    if (id < 0 || static_cast<size_t>(id) >= points.size()) {
        return false;
    }
    return points[static_cast<size_t>(id)]->IsActive();
}

}  // namespace arena
