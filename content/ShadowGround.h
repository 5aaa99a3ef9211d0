#pragma once

namespace arena {

class RenderSystem;

// Blob shadows on the arena's floor: each lies on the tile under its caster, found by a ray
// cast down onto the tiles' physics layer, and over a hole (a sunk tile) there is none.
class ShadowGround {
public:
    // Sets the render system's ground query; the physics world is looked up at each query.
    static void Attach(RenderSystem& render);
};

}  // namespace arena
