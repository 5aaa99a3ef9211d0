#include "content/ArenaSceneBuilder.h"

#include "content/arena/ArenaContext.h"
#include "content/arena/FloorBuilder.h"
#include "content/arena/PlayersBuilder.h"
#include "content/arena/PresentationBuilder.h"
#include "content/arena/ScreensBuilder.h"
#include "game/shell/ScenesManager.h"
#include "platform/core/GameObject.h"

namespace arena {

void ArenaSceneBuilder::Build(Scene& scene) {
    (void)scene;
    GameObject* scenes = GameObject::Create("ScenesManager");
    scenes->AddComponent<ScenesManager>();

    // Creation order is part of the contract: the camera rig, sound and music
    // come before the settings screen (which applies the stored settings
    // through them); popups come before the skin carousel (whose creation pass
    // may unlock a skin). The profile already exists, kept from "start".
    ArenaContext context;
    PresentationBuilder::Build(context);
    FloorBuilder::Build(context);
    PlayersBuilder::Build(context);
    ScreensBuilder::Build(context);
}

}  // namespace arena
