#include "content/ArenaSceneBuilder.h"

#include "game/menus/MainMenu.h"
#include "game/shell/ScenesManager.h"
#include "platform/core/GameObject.h"

namespace arena {

void ArenaSceneBuilder::Build(Scene& scene) {
    (void)scene;
    GameObject* scenes = GameObject::Create("ScenesManager");
    scenes->AddComponent<ScenesManager>();

    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* menu = GameObject::Create("MainMenu", canvas);
    menu->AddComponent<MainMenu>();
}

}  // namespace arena
