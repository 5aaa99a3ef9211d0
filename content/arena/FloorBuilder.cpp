#include "content/arena/FloorBuilder.h"

#include "content/arena/ArenaContext.h"
#include "platform/core/GameObject.h"

namespace arena {

void FloorBuilder::Build(ArenaContext& context) {
    context.floor = GameObject::Create("Floor");
}

}  // namespace arena
