/*
 * Steers one bot by keeping a single destination, currentPath, and turning the offset to it into
 * input for the body. ResetPath picks a path point, and Update checks it at intervals, moving
 * along X until that axis is close and then along Z. A sensor report can replace the destination
 * between jumps. A jump runs as JumpTrack, Jump and StopJump in that order, with isJumping
 * switching what a sensor report means in the meantime.
 */
#include "game/arena/EnemyControl.h"

#include <cmath>

#include "game/arena/NavigationPath.h"
#include "game/arena/PlayerMove.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace arena {

namespace {

// The landing sensor reaches about 16 units: the tiles within it at the
// take-off (about 200) and those met on the way (a rise crosses up to 30
// tiles at top speed, sweeping a band 32 units wide) fit without reallocating.
constexpr size_t kJumpSpots = 1024;

}  // namespace

void EnemyControl::Awake() {
    thisTransform = Owner();
    col_main = Owner()->GetComponent<SphereCollider>();
    jumpPos.reserve(kJumpSpots);
}

void EnemyControl::Begin() {
    if (col_main != nullptr) {
        col_main->SetEnabled(true);
    }
    // ResetPath has the last word on the sensor: it leaves it on only when neither Follow flag is
    // set.
    SetEnabled(true);
    ResetPath();
}

void EnemyControl::Stop() {
    if (col_main != nullptr) {
        col_main->SetEnabled(false);
    }
    SetEnabled(false);
}

void EnemyControl::Restore() {
    ResetPath();
}

void EnemyControl::ResetPath() {
    if (col_main != nullptr) {
        col_main->SetEnabled(false);
    }
    // The coarse-approach flags belong to one destination, so they are cleared before the next one
    // is chosen.
    isMoveX_half = false;
    isMoveZ_half = false;
    timer = 0.0f;
    move_x = 0.0f;
    move_z = 0.0f;
    if (FollowRandom) {
        targetID = NavigationPath::GetPathID();
    } else if (FollowPlayer) {
        PlayersManager* roster = PlayersManager::Instance();
        const glm::vec3 human = roster != nullptr ? roster->PlayerPos(0) : thisTransform->Position();
        targetID = NavigationPath::GetPathID(human);
    } else {
        targetID = NavigationPath::GetPathID(thisTransform->Position());
        if (col_main != nullptr) {
            col_main->SetEnabled(true);
        }
    }
    currentPath = NavigationPath::GetPathGo(targetID);
}

void EnemyControl::Update() {
    timer += Time::DeltaTime();
    if (!(timer > update_time)) {
        return;
    }
    timer = 0.0f;
    // A targetID of -1 marks a sensed object, not a path point, so there is nothing to verify. In
    // a jump currentPath holds a landing spot while targetID still names the old point, so the
    // check waits.
    if (!isJumping && targetID != -1 && !NavigationPath::VerifyPath(targetID)) {
        ResetPath();
        return;
    }
    const glm::vec3 own = thisTransform->Position();
    if (IsClosePosX()) {
        move_x = 0.0f;
        if (IsClosePosZ()) {
            move_z = 0.0f;
            ResetPath();
        } else {
            move_z = own.z < currentPath.z ? StaticValues::player_move : -StaticValues::player_move;
        }
    } else {
        move_x = own.x < currentPath.x ? StaticValues::player_move : -StaticValues::player_move;
        // X is off again although the Z leg had begun, so the body has left its line. ResetPath
        // also zeroes both moves, so the body gets (0, 0) now and new steering at the next check.
        if (move_z != 0.0f) {
            ResetPath();
        }
    }
    if (move != nullptr) {
        move->SetInput(glm::vec2(move_x, move_z));
    }
}

bool EnemyControl::IsClosePosX() {
    return IsClosePos(thisTransform->Position().x, currentPath.x, isMoveX_half);
}

bool EnemyControl::IsClosePosZ() {
    return IsClosePos(thisTransform->Position().z, currentPath.z, isMoveZ_half);
}

// Far destinations are approached coarsely: once an axis has been more than
// 10 units off, it counts as reached within 6 units instead of range_close.
bool EnemyControl::IsClosePos(float own, float target, bool& isHalf) const {
    float d = std::fabs(own - target);
    // The flag stays set as the bot closes in. At 12 units, half is 6, so it is set and 12 * 0.125
    // = 1.5 is still too far; at 6 units the result is 0.75, which counts as reached. A
    // destination first seen 8 units away never sets it and needs 0.75 units.
    if (!isHalf && d * 0.5f > 5.0f) {
        isHalf = true;
    }
    if (isHalf) {
        d *= 0.125f;
    }
    return d <= range_close;
}

void EnemyControl::OnTriggerEnter(Collider* other) {
    GameObject* sensed = other != nullptr ? other->Owner() : nullptr;
    if (sensed == nullptr) {
        return;
    }
    if (isJumping) {
        const PhysicsWorld* world = PhysicsWorld::Current();
        jumpPos.push_back({sensed->Position(), world != nullptr ? world->ReportingOrder() : EntryOrder{}});
        return;
    }
    if (col_main == nullptr || !col_main->Enabled()) {
        ResetPath();
    }
    if (col_main != nullptr) {
        // One report is enough: with the sensor off, the bot holds to this destination until
        // ResetPath chooses another.
        col_main->SetEnabled(false);
    }
    currentPath = sensed->Position();
    targetID = -1;
}

void EnemyControl::JumpTrack() {
    jumpPos.clear();
    // A StopJump still pending from the previous jump would clear isJumping in the middle of this
    // rise.
    CancelInvoke("StopJump");
    isJumping = true;
    if (col_jump != nullptr) {
        if (PhysicsWorld* world = PhysicsWorld::Current(); world != nullptr) {
            world->RestartSweep(col_jump);
        }
        col_jump->SetEnabled(true);
    }
}

// The nearest spot reported while rising; of two as near, the one reported first.
void EnemyControl::Jump() {
    jumpDist = 9999.0f;
    if (col_jump != nullptr) {
        col_jump->SetEnabled(false);
    }
    const glm::vec3 own = thisTransform->Position();
    bool found = false;
    EntryOrder first;
    for (const Spot& spot : jumpPos) {
        jumpDistTemp = glm::distance(own, spot.position);
        if (jumpDistTemp < jumpDist) {
            jumpDist = jumpDistTemp;
            currentPath = spot.position;
            first = spot.order;
            found = true;
        }
    }
    PhysicsWorld* world = PhysicsWorld::Current();
    SweptEntry tile;
    if (col_jump != nullptr && world != nullptr && world->NearestSwept(col_jump, own, &tile)) {
        jumpDistTemp = glm::distance(own, tile.position);
        // A tile wins when strictly nearer, or at equal distance when it was entered before the
        // chosen pickup. The found test keeps the order of an unset spot out of the comparison.
        // With no candidates currentPath stays as it was.
        if (jumpDistTemp < jumpDist || (found && jumpDistTemp == jumpDist && tile.order < first)) {
            jumpDist = jumpDistTemp;
            currentPath = tile.position;
        }
    }
    // isJumping holds for another second so that neither the path check nor a sensor report
    // replaces the landing spot on the way down.
    Invoke("StopJump", 1.0f, &EnemyControl::StopJump);
}

void EnemyControl::StopJump() {
    isJumping = false;
}

}  // namespace arena
