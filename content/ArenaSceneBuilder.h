#pragma once

namespace arena {

class Scene;

// The arena scene "map1": everything the game shows and plays after start-up.
// Objects are created in the order their components depend on each other.
class ArenaSceneBuilder {
public:
    static void Build(Scene& scene);
};

}  // namespace arena
