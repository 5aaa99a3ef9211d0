/*
 * Turns a stored steering direction into the motion of one player's body. The frame tick only
 * decides when to jump; the physics tick combines direction, vertical speed and size into a
 * velocity and pulls the body onto its lane. Timed phases are chained through Invoke: Jump leads
 * to JumpDown and JumpEnd, FallDown to FallOut, Magnet to MagnetOut. A match runs through Prepare,
 * Begin, Finish and Reset, and Reset also sets the speed and scale the next match starts with.
 */
#include "game/arena/PlayerMove.h"

#include <cmath>

#include "game/arena/SmoothDamp.h"
#include "game/arena/StartPositions.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/ParticleItem.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "game/arena/PhysicsLayers.h"

namespace arena {

namespace {

constexpr float kJumpRise = 30.0f;    // vertical speed a jump heads for while rising
constexpr float kJumpStart = 25.0f;   // vertical speed a jump starts with
constexpr float kJumpPhase = 0.5f;    // seconds of rising, then of turning down
constexpr float kRespawnLift = 3.0f;  // a fallen body comes back this far above the respawn point

// Indices into col_spheres, which Awake fills in the order the child search delivers, so the order
// of the colliders in the scene decides which sphere plays which part.
enum SphereSlot : size_t { kContact = 0, kMagnetField = 1, kInner = 2 };

void SwitchSphere(const std::vector<SphereCollider*>& spheres, size_t slot, bool on) {
    if (slot < spheres.size() && spheres[slot] != nullptr) {
        spheres[slot]->SetEnabled(on);
    }
}

}  // namespace

void PlayerMove::Awake() {
    rb = Owner()->GetComponent<Rigidbody>();
    thisTransform = Owner();
    obj_player = Owner();
    Owner()->GetComponentsInChildren(col_spheres, true);
    // The inner sphere's object is kept because UpdateSize scales it separately; with fewer than
    // three spheres it stays null and that step is skipped.
    transformSphere = col_spheres.size() > kInner ? col_spheres[kInner]->Owner() : nullptr;
    if (obj_magnetLoop.IsSet()) {
        GameObject* loop = obj_magnetLoop.Instantiate(Owner());
        prt_magnetLoop = loop != nullptr ? loop->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    }
    if (obj_sizeUp.IsSet()) {
        GameObject* burst = obj_sizeUp.Instantiate(Owner());
        prt_sizeUp = burst != nullptr ? burst->GetComponentInChildren<ParticleItem>(true) : nullptr;
    }
}

// Frames can come several times per physics tick (a fast display): a steer is kept until a tick
// has taken it, so that a flick lifted before the next tick still turns the body.
void PlayerMove::SetInput(glm::vec2 input) {
    // Example: a frame brings (1, 0) and the next (0, 0) before a tick has run. The zero is
    // dropped, the tick takes (1, 0) and clears inputUnread, and a later zero is stored.
    if (input.x != 0.0f || input.y != 0.0f) {
        InputData = input;
        inputUnread = true;
    } else if (!inputUnread) {
        InputData = input;
    }
}

// ---- physics tick: vertical speed, steering, lane keeping -------------------

void PlayerMove::FixedUpdate() {
    const float dt = Time::DeltaTime();
    if (isJump) {
        moveY = SmoothDamp::Step(moveY, moveY_target, moveY_velocity, moveY_smooth, dt);
    } else {
        // Outside a jump the body is pressed down at constant speed, so it sinks as soon as
        // nothing carries it; Update takes that loss of height as the signal to jump.
        moveY = -StaticValues::player_down;
    }
    if (InputData.x != 0.0f || InputData.y != 0.0f) {
        moveX = InputData.x;
        moveZ = InputData.y;
    }
    inputUnread = false;
    // Moving along X corrects Z, and moving along Z corrects X: only the coordinate across the
    // direction of travel is pulled to a lane.
    if (moveX != 0.0f) {
        const glm::vec3 p = thisTransform->Position();
        transZ = AlignLane(p.z, transZ, moveZ_offset, moveZ_target, moveZ_velocity);
        thisTransform->SetPosition(glm::vec3(p.x, p.y, transZ));
    }
    if (moveZ != 0.0f) {
        // The position is read again because the correction of Z above may just have changed it.
        const glm::vec3 p = thisTransform->Position();
        transX = AlignLane(p.x, transX, moveX_offset, moveX_target, moveX_velocity);
        thisTransform->SetPosition(glm::vec3(transX, p.y, p.z));
    }
    if (rb != nullptr) {
        // The factor applies to moveY too, so larger bodies also rise and sink faster. new_speed
        // starts at 0 and is set only in UpdateSize, so nothing moves before Reset or a first size
        // step.
        rb->SetVelocity(glm::vec3(moveX, moveY, moveZ) * new_speed);
    }
}

// The lane is the nearest multiple of the spacing; with truncated division a
// negative coordinate's remainder is negative, so its lane lies towards zero.
float PlayerMove::AlignLane(float coordinate, float& trans, float& offset, float& target, float& velocity) const {
    // Only velocity carries over between ticks; the other three are computed afresh from the
    // coordinate. If the spacing were 2, 2.5 would have remainder 0.5 and head for 2, 3.5 would
    // have remainder 1.5 and head for 4, and -3.5 would have remainder -1.5 and head for -2.
    trans = coordinate;
    offset = std::fmod(coordinate, StaticValues::kLaneSpacing);
    target = offset < 1.0f ? coordinate - offset : coordinate + (StaticValues::kLaneSpacing - offset);
    return SmoothDamp::Step(trans, target, velocity, moveXZ_smooth, Time::DeltaTime());
}

// ---- frame tick: the automatic jump ------------------------------------------

void PlayerMove::Update() {
    // The member jumpDelay is the running clock, StaticValues::jumpDelay the pause it has to
    // exceed. Both conditions are needed: a low body waits until the pause is over.
    if (thisTransform->Position().y < StaticValues::jumpHeigh && jumpDelay > StaticValues::jumpDelay) {
        Jump();
        jumpDelay = 0.0f;
    }
    jumpDelay += Time::DeltaTime();
}

void PlayerMove::Jump() {
    if (isJump) {
        return;
    }
    // For the first 0.5 s moveY goes from 25 towards 30. JumpDown then turns the target to the
    // sinking speed for another 0.5 s, and JumpEnd hands moveY back to the constant value in
    // FixedUpdate.
    moveY_target = kJumpRise;
    moveY = kJumpStart;
    isJump = true;
    Invoke("JumpDown", kJumpPhase, &PlayerMove::JumpDown);
    if (playerID != 0) {
        if (PlayersManager* roster = PlayersManager::Instance()) {
            roster->EnemyJumpTrack(playerID);
        }
    }
}

void PlayerMove::JumpDown() {
    moveY_target = -StaticValues::player_down;
    Invoke("JumpEnd", kJumpPhase, &PlayerMove::JumpEnd);
    if (playerID > 0) {
        if (PlayersManager* roster = PlayersManager::Instance()) {
            roster->EnemyJump(playerID);
        }
    }
}

void PlayerMove::JumpEnd() {
    isJump = false;
}

// ---- size ----------------------------------------------------------------------

void PlayerMove::SizeUpVerify() {
    const size_t id = static_cast<size_t>(playerID);
    const std::vector<PlayerData*>& entries = PlayersManager::playerDatas();
    if (playerID < 0 || id >= entries.size() || entries[id] == nullptr) {
        return;
    }
    // The result is stored as a whole number of steps: if increaseSize were 10, a score of 29
    // would give size 2.
    new_size = entries[id]->score / StaticValues::increaseSize;
    // Size only grows here, so a falling score changes nothing, and a gain of several steps at
    // once leads to a single UpdateSize.
    if (current_size < new_size) {
        current_size = new_size;
        UpdateSize();
    }
}

void PlayerMove::UpdateSize() {
    const float size = static_cast<float>(current_size);
    if (playerID == 0) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PowerUp();
        }
        if (PlayersManager* roster = PlayersManager::Instance()) {
            roster->PlaySizeUP();
        }
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->SetFollowOffset(size * StaticValues::cam_view_scale + StaticValues::cam_view_offset);
        }
    }
    if (prt_sizeUp != nullptr) {
        prt_sizeUp->PlaySizeUp(SkinNumber());
    }
    // Speed and scales are computed from the step count, not from their previous values, so
    // repeated calls do not add up and size 0 gives exactly 1 for each.
    new_speed = 1.0f + StaticValues::add_speed * size;
    thisTransform->SetLocalScale(glm::vec3(1.0f + StaticValues::add_size * size));
    // The inner sphere shrinks in its local scale while the body grows, which offsets part of the
    // scale it inherits as a child.
    if (transformSphere != nullptr) {
        transformSphere->SetLocalScale(glm::vec3(1.0f - StaticValues::min_size * size));
    }
}

// ---- magnet --------------------------------------------------------------------

void PlayerMove::Magnet() {
    SwitchSphere(col_spheres, kMagnetField, true);
    if (prt_magnetLoop != nullptr) {
        prt_magnetLoop->Play();
    }
    // Without the cancel, the first magnet's timer would end the second one's field early. If
    // magnetTime were 5 s, magnets at 0 s and 3 s would keep the field on until 8 s, not 5 s.
    if (IsInvoking("MagnetOut")) {
        CancelInvoke("MagnetOut");
    }
    Invoke("MagnetOut", StaticValues::magnetTime, &PlayerMove::MagnetOut);
}

void PlayerMove::MagnetOut() {
    SwitchSphere(col_spheres, kMagnetField, false);
    if (prt_magnetLoop != nullptr) {
        prt_magnetLoop->Stop(true, ParticleStopBehavior::StopEmitting);
    }
}

// ---- fall ----------------------------------------------------------------------

void PlayerMove::FallDown() {
    if (playerID == 0) {
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->Impulse(0);
            camera->GameSceneSmooth(0.0f);
            camera->HoldOverFloor(true);
        }
        UIManager::ShowUI(UIManager::id::Boom);
        if (GameData::data() != nullptr && GameData::data()->settings_vibration) {
            Device::Vibrate();
        }
    }
    isFall = true;
    const glm::vec3 at = thisTransform->Position();
    if (ParticleManager* particles = ParticleManager::Instance()) {
        particles->PlayBoom(at, SkinNumber());
    }
    // Stops steering and the jump check while the body is out. The FallOut timer set below has to
    // run regardless, since it is what enables the component again.
    SetEnabled(false);
    if (playerParticle != nullptr) {
        playerParticle->Stop(true, ParticleStopBehavior::StopEmitting);
    }
    Invoke("FallOut", StaticValues::falldown_time, &PlayerMove::FallOut);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBoomSound(at);
    }
}

void PlayerMove::FallOut() {
    if (playerID == 0) {
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->RestoreGameSceneSmooth();
            camera->HoldOverFloor(false);
        }
        UIManager::HideUI(UIManager::id::Boom);
    }
    isFall = false;
    // The jump clock stands still while the body is out, so a body that fell
    // soon after a jump would come back unable to jump and drop straight through
    // a hole at the respawn point before anyone could steer. The fall's seconds
    // count towards the pause between jumps: the body comes back able to jump.
    jumpDelay += StaticValues::falldown_time;
    SetEnabled(true);
    if (StartPositions* spawns = StartPositions::Instance()) {
        // Every return uses the one respawn point, whereas Prepare draws a free spawn point. The
        // lift lets the body drop in from above: a point at height 0 gives a start at 3.
        thisTransform->SetPosition(spawns->GetRespawn()->Position() + glm::vec3(0.0f, kRespawnLift, 0.0f));
    }
    if (playerParticle != nullptr) {
        playerParticle->Play();
    }
    // Called last, so that the body already stands at its new place when the roster is told about
    // a bot's return.
    Restore();
}

void PlayerMove::Restore() {
    if (playerID > 0) {
        if (PlayersManager* roster = PlayersManager::Instance()) {
            roster->EnemyRestore(playerID);
        }
    }
}

// ---- match phases --------------------------------------------------------------

void PlayerMove::Prepare() {
    if (StartPositions* spawns = StartPositions::Instance()) {
        thisTransform->SetPosition(spawns->GetSpawn()->Position());
    }
    moveX = 0.0f;
    moveZ = 0.0f;
    // The upper bound is exclusive, so r runs from 0 to 99: 51 of the 100 values start the body
    // along Z and 49 along X. Exactly one of moveX and moveZ ends up nonzero.
    const int r = Random::Range(0, 100);
    const float signedMove = Random::Range(0, 2) == 0 ? StaticValues::player_move : -StaticValues::player_move;
    if (r <= 50) {
        moveZ = signedMove;
    } else {
        moveX = signedMove;
    }
    const glm::vec3 p = thisTransform->Position();
    transX = p.x;
    transZ = p.z;
    moveX_target = p.x;
    moveZ_target = p.z;
    CreateModel();
    Invoke("PrtUnpause", 0.1f, &PlayerMove::PrtUnpause);
}

// The skin's arena model goes under the body; its trail waits for PrtUnpause,
// so it does not streak from the parking place to the spawn point.
void PlayerMove::CreateModel() {
    SkinManager* skins = SkinManager::Instance();
    const int skin = SkinNumber();
    if (skins == nullptr || skin < 0 || static_cast<size_t>(skin) >= skins->playerTemplates.size() ||
        !skins->playerTemplates[static_cast<size_t>(skin)].IsSet()) {
        return;
    }
    // Reached only once a template is known to exist, so a missing one leaves the present model in
    // place, and a replaced model does not stay under the body.
    if (playerModel != nullptr) {
        GameObject::Destroy(playerModel);
    }
    playerModel = skins->playerTemplates[static_cast<size_t>(skin)].Instantiate(Owner());
    playerParticle = playerModel != nullptr ? playerModel->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (playerParticle != nullptr) {
        playerParticle->Pause(true);
    }
}

void PlayerMove::PrtUnpause() {
    if (playerParticle != nullptr) {
        playerParticle->Play(true);
    }
}

void PlayerMove::Begin() {
    if (rb != nullptr) {
        rb->SetIsKinematic(false);
    }
    SwitchSphere(col_spheres, kContact, true);
    SetEnabled(true);
}

void PlayerMove::Finish() {
    // A pending FallOut means the body is out of play. The state and the human's display are put
    // right here, and the cancel keeps FallOut from enabling the body and moving it after the end.
    if (IsInvoking("FallOut")) {
        isFall = false;
        if (playerID == 0) {
            UIManager::HideUI(UIManager::id::Boom);
            if (CameraManager* camera = CameraManager::Instance()) {
                camera->HoldOverFloor(false);
            }
        }
        CancelInvoke("FallOut");
    }
    if (rb != nullptr) {
        rb->SetIsKinematic(true);
    }
    SwitchSphere(col_spheres, kContact, false);
    // This layer meets only the tiles, so a finished body no longer touches pickups or the fall
    // volume. Reset puts the body layer back for the next match.
    obj_player->SetLayer(PhysicsLayers::kFinished);
    SetEnabled(false);
}

void PlayerMove::Reset() {
    // Set directly, because SizeUpVerify can only raise the size.
    current_size = 0;
    UpdateSize();
    thisTransform->SetPosition(StaticValues::resetPos);
    obj_player->SetLayer(PhysicsLayers::kBodies);
    if (playerModel != nullptr) {
        // The particle system was found inside the model and goes with it. A pointer left behind
        // would be used by PrtUnpause, FallDown or FallOut.
        playerParticle = nullptr;
        GameObject::Destroy(playerModel);
        playerModel = nullptr;
    }
}

int PlayerMove::SkinNumber() const {
    const size_t id = static_cast<size_t>(playerID);
    const std::vector<PlayerData*>& entries = PlayersManager::playerDatas();
    // The sign is tested before the converted id is used. A player without an entry gets skin 0,
    // which is also a regular template index.
    if (playerID < 0 || id >= entries.size() || entries[id] == nullptr) {
        return 0;
    }
    return entries[id]->skin;
}

}  // namespace arena
