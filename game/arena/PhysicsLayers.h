#pragma once

namespace arena {

class PhysicsWorld;

// The arena's physics layers and which of them meet. Bodies touch the tiles,
// the pickups and the fall volume; every sensor meets only what it is meant
// to sense, so no contact handler ever sees a collider it cannot read.
class PhysicsLayers {
public:
    static constexpr int kTiles = 9;         // tile tops (solid) and their contact volumes
    static constexpr int kBodies = 10;       // player bodies in play: contact collider tagged "0".."6"
    static constexpr int kMagnetField = 11;  // a body's magnet sphere ("mag0".."mag6") and its inner sphere
    static constexpr int kPickups = 12;      // gems and magnets: the volume bodies and magnet spheres enter
    static constexpr int kBotSensor = 13;    // a bot's pickup sensor
    static constexpr int kJumpSensor = 14;   // a bot's landing sensor
    static constexpr int kFinished = 15;     // player bodies after the final whistle
    static constexpr int kTileJump = 16;     // the tiles' volumes that landing sensors detect
    static constexpr int kFallVolume = 17;   // the kill volume under the floor
    static constexpr int kPickupMarks = 18;  // the pickups' second volumes, which only bot sensors detect

    // Writes the matrix into the world: the layers above meet only as listed there.
    static void Apply(PhysicsWorld& world);
};

}  // namespace arena
