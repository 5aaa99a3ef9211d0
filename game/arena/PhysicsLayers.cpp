#include "game/arena/PhysicsLayers.h"

#include <initializer_list>

#include "platform/physics/PhysicsWorld.h"

namespace arena {

namespace {

void MeetOnly(PhysicsWorld& world, int layer, std::initializer_list<int> partners) {
    for (int other = 0; other < PhysicsWorld::kLayerCount; ++other) {
        world.SetLayersCollide(layer, other, false);
    }
    for (int other : partners) {
        world.SetLayersCollide(layer, other, true);
    }
}

}  // namespace

void PhysicsLayers::Apply(PhysicsWorld& world) {
    // Symmetric: each row also clears the others' entries for this layer, so
    // the partners are listed on both sides.
    MeetOnly(world, kTiles, {kBodies, kFinished});
    MeetOnly(world, kBodies, {kTiles, kPickups, kFallVolume});
    MeetOnly(world, kFinished, {kTiles});
    MeetOnly(world, kMagnetField, {kPickups});
    MeetOnly(world, kPickups, {kBodies, kMagnetField});
    // A bot's sensor would otherwise reach the pickup's own handler, which reads
    // every other collider as a body or a magnet sphere.
    MeetOnly(world, kBotSensor, {kPickupMarks});
    MeetOnly(world, kPickupMarks, {kBotSensor});
    MeetOnly(world, kJumpSensor, {kTileJump});
    MeetOnly(world, kTileJump, {kJumpSensor});
    MeetOnly(world, kFallVolume, {kBodies});
}

}  // namespace arena
