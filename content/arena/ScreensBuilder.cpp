#include "content/arena/ScreensBuilder.h"

#include "content/arena/ArenaContext.h"
#include "game/menus/MainMenu.h"
#include "platform/core/GameObject.h"

namespace arena {

void ScreensBuilder::Build(ArenaContext& context) {
    context.canvas = GameObject::Create("Canvas");
    GameObject* menu = GameObject::Create("MainMenu", context.canvas);
    menu->AddComponent<MainMenu>();
}

}  // namespace arena
