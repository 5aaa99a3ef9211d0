/*
 * Gathers the child tiles once at creation, then on a reset calls Restore on those whose isRestore
 * flag is clear.
 */
#include "game/arena/BlockManager.h"

#include "game/arena/Block.h"
#include "platform/core/GameObject.h"

namespace arena {

void BlockManager::Awake() {
    PublishInstance(this);
    blocks.clear();
    Owner()->GetComponentsInChildren(blocks, true);
}

void BlockManager::Restore() {
    for (Block* block : blocks) {
        if (!block->isRestore) {
            block->Restore();
        }
    }
}

}  // namespace arena
