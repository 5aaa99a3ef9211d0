#pragma once

#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Block;

// Holds every floor tile (the tiles among its children, gathered when it is
// created) and puts every used tile back when the main menu is reset.
class BlockManager : public Component, public SingleInstance<BlockManager> {
public:
    std::vector<Block*> blocks;  // every tile, in hierarchy order; owned by the scene

    void Awake() override;

    // Starts the rise of every tile that is touched, sinking or sunk; ready and rising tiles are left alone.
    void Restore();
};

}  // namespace arena
