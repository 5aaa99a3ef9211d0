#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class ItemMagnet;

// The bots' path points: the magnets of the visible pickup layout. A path id
// is an index into pathGo(); ids stay valid while the layout does not change.
// All data and operations are static; the component only fills the list from
// its children when it is created and empties it when it goes.
class NavigationPath : public Component {
public:
    // The current path points of this run; the scene owns the magnets. The run's, so points
    // handed over by a scene without a NavigationPath never reach the next run.
    static std::vector<ItemMagnet*>& pathGo();

    void Awake() override;
    void OnDestroy() override;

    // pathGo() = magnets.
    static void AssignPath(const std::vector<ItemMagnet*>& magnets);
    // A random path id in [0, number of path points).
    static int32_t GetPathID();
    // The id of the available magnet nearest to position (first on ties); a random id if none is available.
    static int32_t GetPathID(const glm::vec3& position);
    // The home position of magnet id; the origin for an id out of range.
    static glm::vec3 GetPathGo(int32_t id);
    // Magnet id still lies at home (false for an id out of range).
    static bool VerifyPath(int32_t id);
};

}  // namespace arena
