#pragma once

namespace arena {

class GameObject;
class Prefab;

// What the builders of the arena scene hand to each other while they build:
// the objects a later builder wires its references to. Builders run in the
// order of ArenaSceneBuilder::Build and fill in what they create.
struct ArenaContext {
    GameObject* presentation = nullptr;  // camera rig, sound, music, effects, lighting
    GameObject* floor = nullptr;         // tiles, pickups, spawn points, kill volume
    GameObject* players = nullptr;       // roster, bodies, bots, crown
    GameObject* canvas = nullptr;        // every screen
    // Effect templates each player body copies under itself (set by the presentation stage).
    const Prefab* bodyMagnetLoop = nullptr;  // the looping magnet field
    const Prefab* bodySizeUp = nullptr;      // the size-up burst (its root carries a ParticleItem)
};

}  // namespace arena
