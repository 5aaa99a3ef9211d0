#pragma once

#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class GameObject;

// The spawn points of the arena: every placement below this object. Hands
// each point out at most once per match (at random) and names the first one
// as the respawn point used after every fall.
class StartPositions : public Component, public SingleInstance<StartPositions> {
public:
    void Awake() override;

    // Marks every spawn point free again (before the players are prepared).
    void PreparePositions();
    // A free spawn point, chosen at random; when none is free all are freed and the first is given.
    GameObject* GetSpawn();
    // The respawn point: always the first spawn point.
    GameObject* GetRespawn() const;

    int SpawnCount() const { return static_cast<int>(isPosAvailable.size()); }

private:
    std::vector<GameObject*> startPositions;  // this object first, then the spawn points in hierarchy order
    std::vector<bool> isPosAvailable;         // flag k belongs to startPositions[k + 1]
    int posID = 0;
    bool isLoop = false;
};

}  // namespace arena
