#include "game/arena/NavigationPath.h"

#include "game/arena/ItemMagnet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace arena {

std::vector<ItemMagnet*> NavigationPath::pathGo;

void NavigationPath::Awake() {
    pathGo.clear();
    Owner()->GetComponentsInChildren(pathGo);
}

void NavigationPath::OnDestroy() {
    // The magnets go with the scene; bots of a later scene must not follow stale pointers.
    pathGo.clear();
}

void NavigationPath::AssignPath(const std::vector<ItemMagnet*>& magnets) {
    pathGo = magnets;
}

int32_t NavigationPath::GetPathID() {
    return Random::Range(0, static_cast<int>(pathGo.size()));
}

int32_t NavigationPath::GetPathID(const glm::vec3& position) {
    float bestDistance = 9999.0f;
    int32_t bestId = 99;
    for (size_t i = 0; i < pathGo.size(); ++i) {
        const ItemMagnet* magnet = pathGo[i];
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
    if (id < 0 || static_cast<size_t>(id) >= pathGo.size()) {
        return glm::vec3(0.0f);
    }
    return pathGo[static_cast<size_t>(id)]->InitPosition();
}

bool NavigationPath::VerifyPath(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= pathGo.size()) {
        return false;
    }
    return pathGo[static_cast<size_t>(id)]->IsActive();
}

}  // namespace arena
