#include "content/arena/PresentationBuilder.h"

#include "content/arena/ArenaContext.h"
#include "platform/core/GameObject.h"

namespace arena {

void PresentationBuilder::Build(ArenaContext& context) {
    context.presentation = GameObject::Create("Presentation");
}

}  // namespace arena
