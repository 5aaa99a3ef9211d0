#include "content/ShadowGround.h"

#include <glm/glm.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/RenderSystem.h"
#include "game/arena/PhysicsLayers.h"

namespace arena {
namespace {

constexpr float kAbove = 0.5f;   // a resting caster's lowest point is about on the tile top
constexpr float kReach = 12.0f;  // below that, a falling body is too far down for a shadow

bool FloorBelow(const glm::vec3& from, float& groundY) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr) {
        return false;
    }
    RaycastHit hit;
    const uint32_t tiles = 1u << PhysicsLayers::kTiles;
    if (!world->Raycast(from + glm::vec3(0.0f, kAbove, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), kReach, tiles, &hit,
                        false)) {
        return false;
    }
    groundY = hit.point.y;
    return true;
}

}  // namespace

void ShadowGround::Attach(RenderSystem& render) {
    render.SetShadowGround(&FloorBelow);
}

}  // namespace arena
