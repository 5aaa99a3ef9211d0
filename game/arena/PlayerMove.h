#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace arena {

class GameObject;
class Rigidbody;
class SphereCollider;
class ParticleSystem;
class ParticleItem;

// One player's body: slides over the tiles in one of four grid directions,
// keeps to its lane, jumps by itself when the floor gives way, grows with its
// score, carries a magnet field for a while and drops out for a few seconds
// after a fall. It does not choose where to go: the touch input (human) or the
// bot steering sets InputData. The roster owns the seven bodies and calls the
// match operations below.
class PlayerMove : public Component {
public:
    // Scene data: the effect templates copied under the body when it is created.
    Prefab obj_magnetLoop;  // looping magnet field
    Prefab obj_sizeUp;      // size-up burst

    bool isFall = false;  // from FallDown until FallOut (or Finish); the roster reads it
    int playerID = 0;     // 0 the human, 1..6 the bots; set by the roster

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // Stores the steering input (x: speed along world X, y: along world Z); (0, 0) keeps the last direction.
    void SetInput(glm::vec2 input);
    // Places the body on a spawn point, picks a start direction and builds the skin model.
    void Prepare();
    // Switches physics and the per-tick logic on (end of the countdown).
    void Begin();
    // Freezes the body where it is (clock at zero); a pending fall is called off.
    void Finish();
    // Size back to 0, body parked at resetPos, skin model removed.
    void Reset();
    // The magnet field on for magnetTime seconds (restarted by a second magnet).
    void Magnet();
    // Grows the body if the score calls for a larger size step.
    void SizeUpVerify();
    // Starts a fall: the body leaves play for falldown_time seconds.
    void FallDown();
    // Tells the bot steering to pick a new target after a respawn (nothing for the human).
    void Restore();
    // The rising phase of a jump; ignored while a jump runs.
    void Jump();

    // The body's own placement.
    GameObject* ThisTransform() const { return thisTransform; }
    // Read-only views for the camera, the roster and tests.
    glm::vec2 Input() const { return InputData; }
    // The way the body keeps going: the last steer a physics tick took.
    glm::vec2 Heading() const { return glm::vec2(moveX, moveZ); }
    int CurrentSize() const { return current_size; }
    float Speed() const { return new_speed; }
    bool IsJumping() const { return isJump; }
    GameObject* PlayerModel() const { return playerModel; }
    const std::vector<SphereCollider*>& Spheres() const { return col_spheres; }
    Rigidbody* Body() const { return rb; }

private:
    void PrtUnpause();
    void MagnetOut();
    void UpdateSize();
    void FallOut();
    void JumpDown();
    void JumpEnd();
    // Pulls one coordinate onto the nearest lane (a multiple of the tile spacing).
    float AlignLane(float coordinate, float& trans, float& offset, float& target, float& velocity) const;
    void CreateModel();
    int SkinNumber() const;

    glm::vec2 InputData{0.0f};
    bool inputUnread = false;  // a steer no physics tick has taken yet
    Rigidbody* rb = nullptr;
    GameObject* thisTransform = nullptr;
    std::vector<SphereCollider*> col_spheres;  // 0 contact, 1 magnet field, 2 inner sphere
    GameObject* transformSphere = nullptr;

    float moveX = 0.0f;
    float moveY = 0.0f;
    float moveZ = 0.0f;
    float transX = 0.0f;
    float transZ = 0.0f;
    float moveX_target = 0.0f;
    float moveZ_target = 0.0f;
    float moveY_target = 0.0f;
    float moveX_velocity = 0.0f;
    float moveY_velocity = 0.0f;
    float moveZ_velocity = 0.0f;
    float moveX_offset = 0.0f;
    float moveZ_offset = 0.0f;
    static constexpr float moveXZ_smooth = 0.15f;
    static constexpr float moveY_smooth = 0.25f;

    float jumpDelay = 0.0f;  // seconds since the last automatic jump
    bool isJump = false;

    GameObject* obj_player = nullptr;
    ParticleSystem* prt_magnetLoop = nullptr;
    ParticleItem* prt_sizeUp = nullptr;
    GameObject* playerModel = nullptr;
    ParticleSystem* playerParticle = nullptr;

    int current_size = 0;
    int new_size = 0;
    float new_speed = 0.0f;
};

}  // namespace arena
