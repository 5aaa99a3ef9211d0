/*
 * Ties scene names to their build functions, "start" before "map1" to match build indices 0 and 1.
 */
#include "content/SceneCatalog.h"

#include "content/ArenaSceneBuilder.h"
#include "content/StartSceneBuilder.h"
#include "platform/core/Runtime.h"

namespace arena {

void SceneCatalog::RegisterAll(Runtime& runtime) {
    runtime.RegisterScene("start", &StartSceneBuilder::Build);
    runtime.RegisterScene("map1", &ArenaSceneBuilder::Build);
}

}  // namespace arena
