#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class BoxCollider;
class Collider;
class GameObject;
class MeshRenderer;
class SphereCollider;
class TileFaces;

// One floor tile. A body that touches a ready tile scores a point; the tile
// takes the touched look, sinks out of the floor block_downDelay seconds
// later, stays away block_restoreBlock seconds, rises, waits a moment in its
// restoring look and is ready again, about 14 s after the touch. It moves
// only along Y; the frame tick runs only while it sinks or rises.
class Block : public Component {
public:
    // Which of the lighting manager's four tile materials a tile shows.
    enum MaterialSlot : int32_t { kInner = 0, kEdge = 1, kTouched = 2, kRestoring = 3 };

    SphereCollider* col_jump = nullptr;  // scene data: the volume the bots' jump sensor detects
    bool isEdge = false;                 // scene data: on the border, uses the edge material when ready
    bool isRestore = true;               // ready, rising or waiting; false from a touch until the rise
    bool isActive = true;                // in place and usable (scene data: true); pickups read it
    TileFaces* faces = nullptr;          // scene data: picks the faces the model draws as tiles move
    int32_t faceSlot = -1;               // scene data: this tile's slot there

    void Awake() override;
    void Update() override;
    // A body's tagged collider entered the contact volume: score and start the cycle.
    void OnTriggerEnter(Collider* other) override;

    // Starts the rise at once (delayed call 10 s after sinking, or the manager's reset).
    void Restore();

    // Read-only views for the scene, the bots and tests.
    float Offset() const { return offset; }
    int32_t Id() const { return id; }
    float Timer() const { return timer; }
    bool IsSinkSoundPlayed() const { return isSnd; }
    // The material slot the tile shows now (kept even while the renderer is hidden).
    int32_t MaterialIndex() const { return materialIndex_; }
    SphereCollider* ContactVolume() const { return col; }
    BoxCollider* Slab() const { return col_floor; }
    MeshRenderer* Renderer() const { return mesh; }

private:
    void Sink();
    void Rise();
    void SetHeight(float y);
    void TellFaces();
    // The same with the height just set, which spares reading back the tile's world position.
    void TellFaces(float y);
    void SetColliders(bool on);
    void SetMaterial(int32_t slot);
    void HumanTouched();

    GameObject* thisTransform = nullptr;
    float offset = 0.0f;
    float velocity = 0.0f;  // smooth-damp state, never reset: each phase starts with what the last left
    SphereCollider* col = nullptr;
    // The solid top bodies run on. It goes with the tile while the tile is away, so a
    // body over the hole falls through to the kill volume instead of landing on it.
    BoxCollider* col_floor = nullptr;
    MeshRenderer* mesh = nullptr;
    int32_t id = 0;
    float timer = 0.0f;
    bool isSnd = false;
    int32_t materialIndex_ = kInner;
    // The height SetHeight last placed the tile at and the local position that gave, so that
    // placing it there again can be skipped while nothing else has moved it.
    float placedHeight_ = std::numeric_limits<float>::quiet_NaN();
    glm::vec3 placedAt_{0.0f};
};

}  // namespace arena
