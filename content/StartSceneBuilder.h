#pragma once

namespace arena {

class Scene;

// The first scene "start": the profile (kept across loads), a scene manager
// that lives and dies with this scene, and the starter that loads the arena.
class StartSceneBuilder {
public:
    static void Build(Scene& scene);
};

}  // namespace arena
