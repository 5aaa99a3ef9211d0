/*
 * Combines the owner's static meshes in Start, since scenery copies are made in Awake.
 */
#include "game/presentation/StaticCombine.h"

#include "platform/render/StaticBatcher.h"

namespace arena {

void StaticCombine::Start() {
    StaticBatcher::Combine(Owner());
    SetEnabled(false);
}

}  // namespace arena
