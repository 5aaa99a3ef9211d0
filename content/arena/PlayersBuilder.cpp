#include "content/arena/PlayersBuilder.h"

#include "content/arena/ArenaContext.h"
#include "platform/core/GameObject.h"

namespace arena {

void PlayersBuilder::Build(ArenaContext& context) {
    context.players = GameObject::Create("Players");
}

}  // namespace arena
