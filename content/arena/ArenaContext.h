#pragma once

namespace arena {

class Animator;
class GameObject;
class Prefab;

// What the builders of the arena scene hand to each other while they build:
// the objects a later builder wires its references to. Builders run in the
// order of ArenaSceneBuilder::Build and fill in what they create.
struct ArenaContext {
    // The contact sphere of every body. Wide enough that a body running over a
    // single sunk tile hops across it instead of dropping through (over 20
    // seeded matches on the round floor: 18.2 falls a player at 0.9, 20.7 at
    // 0.5), still under one tile, so a body standing over a lone hole drops in.
    // Skin models are made at kModelRadius and scaled to it.
    static constexpr float kBodyRadius = 0.9f;
    static constexpr float kModelRadius = 0.5f;

    GameObject* presentation = nullptr;  // camera rig, sound, music, effects, lighting
    GameObject* floor = nullptr;         // tiles, pickups, spawn points, kill volume
    GameObject* players = nullptr;       // roster, bodies, bots, crown
    GameObject* canvas = nullptr;        // every screen
    // Effect templates each player body copies under itself (set by the presentation stage).
    const Prefab* bodyMagnetLoop = nullptr;  // the looping magnet field
    const Prefab* bodySizeUp = nullptr;      // the size-up burst (its root carries a ParticleItem)
    // Shows and hides the chosen skin's model beside the main menu (states "show" and "hide").
    Animator* menuModelAnimator = nullptr;
};

}  // namespace arena
