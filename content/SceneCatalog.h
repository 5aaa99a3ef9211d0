#pragma once

namespace arena {

class Runtime;

// Registers the game's scenes with a runtime: "start" (build index 0) and "map1" (1).
class SceneCatalog {
public:
    static void RegisterAll(Runtime& runtime);
};

}  // namespace arena
