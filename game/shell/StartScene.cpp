/*
 * Loads scene map1 on start and disables itself either way, so a missing scene manager is logged
 * once without a retry.
 */
#include "game/shell/StartScene.h"

#include "game/shell/ScenesManager.h"
#include "platform/core/Log.h"

namespace arena {

void StartScene::Start() { Loading(); }

void StartScene::Loading() {
    if (ScenesManager* scenes = ScenesManager::Instance()) {
        scenes->loadScene("map1", false);
    } else {
        Log::Line("START: no scene manager, the arena cannot load");
    }
    SetEnabled(false);
}

}  // namespace arena
