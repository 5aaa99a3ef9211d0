#include "content/StartSceneBuilder.h"

#include "game/shell/GameData.h"
#include "game/shell/ScenesManager.h"
#include "game/shell/StartScene.h"
#include "platform/core/GameObject.h"

namespace arena {

void StartSceneBuilder::Build(Scene& scene) {
    (void)scene;
    // The profile comes first: everything created later may read it.
    GameObject* profile = GameObject::Create("GameData");
    profile->AddComponent<GameData>();

    GameObject* scenes = GameObject::Create("ScenesManager");
    scenes->AddComponent<ScenesManager>();

    GameObject* starter = GameObject::Create("StartScene");
    starter->AddComponent<StartScene>();
}

}  // namespace arena
