#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/SweptEntry.h"

namespace arena {

class Collider;
class GameObject;
class PlayerMove;
class SphereCollider;

// One bot's steering: every 0.1 s compares the bot's position with its
// destination (a magnet's home, or what its sensor reported) and sends the
// body a swipe-like input, along X first and then along Z. During a jump it
// collects the ready tiles under it and lands on the nearest.
class EnemyControl : public Component {
public:
    PlayerMove* move = nullptr;          // scene data: the bot's body
    SphereCollider* col_jump = nullptr;  // scene data: the jump sensor
    bool FollowRandom = false;           // random path points (set by the roster)
    bool FollowPlayer = false;           // heads for the magnet nearest the human (set by the roster)

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

    // Sensor on, steering on, first destination.
    void Begin();
    // Sensor and steering off.
    void Stop();
    // A new destination after the body's respawn.
    void Restore();
    // The body starts rising: collect landing spots from now on.
    void JumpTrack();
    // The body turns downwards: head for the nearest collected landing spot.
    void Jump();

    // Read-only views for tests.
    glm::vec3 CurrentPath() const { return currentPath; }
    int TargetID() const { return targetID; }
    bool IsJumpingNow() const { return isJumping; }
    SphereCollider* Sensor() const { return col_main; }

private:
    void StopJump();
    void ResetPath();
    bool IsClosePosX();
    bool IsClosePosZ();
    bool IsClosePos(float own, float target, bool& isHalf) const;

    // A landing spot reported while rising, and when: of two spots as near, the first counts.
    struct Spot {
        glm::vec3 position{0.0f};
        EntryOrder order;
    };

    GameObject* thisTransform = nullptr;
    glm::vec3 currentPath{0.0f};
    SphereCollider* col_main = nullptr;
    // The pickups reported while rising; the tiles the landing sensor entered are the physics' to
    // work out when asked, which costs far less than reporting two hundred entries a jump.
    std::vector<Spot> jumpPos;
    float jumpDist = 0.0f;
    float jumpDistTemp = 0.0f;
    bool isJumping = false;
    bool isMoveX_half = false;
    bool isMoveZ_half = false;
    float timer = 0.0f;
    static constexpr float update_time = 0.1f;
    float move_x = 0.0f;
    float move_z = 0.0f;
    static constexpr float range_close = 0.75f;
    int targetID = -1;
};

}  // namespace arena
