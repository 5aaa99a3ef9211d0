/*
 * Runs a pickup's cycle of resting, flying, vanishing and returning home. A contact either enables
 * the frame tick, which pulls the pickup towards a player, or collects it through PickUp. PickUp
 * hides it and schedules Restore, which repeats until the tile below is in place and then calls
 * RestoreFinish. The virtual methods supply what differs between kinds.
 */
#include "game/arena/ItemPickup.h"

#include "game/arena/Block.h"
#include "game/arena/PlayerTag.h"
#include "game/arena/SmoothDamp.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "game/arena/PhysicsLayers.h"

namespace arena {

namespace {

constexpr float kBlockRayLength = 5.0f;

}  // namespace

void ItemPickup::Awake() {
    thisTransform = Owner();
    initPosition = thisTransform->Position();
    prt = Owner()->GetComponentInChildren<ParticleSystem>(true);
    col.clear();
    Owner()->GetComponentsInChildren(col, true);
    models_.clear();
    Owner()->GetComponentsInChildren(models_, true);
    FindBlock();
}

void ItemPickup::FindBlock() {
    // Down is taken in the pickup's own rotation, so a tilted pickup looks for its tile along its
    // own axis.
    const glm::vec3 down = thisTransform->Rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    PhysicsWorld* world = PhysicsWorld::Current();
    RaycastHit hit;
    // The tile's solid top, not its contact volume: the top is where the pickup rests.
    if (world == nullptr || !world->Raycast(thisTransform->Position(), down, kBlockRayLength,
                                            1u << PhysicsLayers::kTiles, &hit, false)) {
        Log::Line("Pickup \"" + Owner()->Name() + "\" has no floor tile below it: it returns without waiting for one");
        return;
    }
    itemBlock = hit.collider->Owner()->GetComponentInParent<Block>();
}

void ItemPickup::OnTriggerEnter(Collider* other) {
    colTag = other->Tag();
    int32_t id = 0;
    // The tag's length tells the two contacts apart: longer than one character is a magnet sphere,
    // anything else is read as a body, such as "0" for the human.
    if (colTag.size() > 1) {
        if (!PlayerTag::ReadMagnet(colTag, id)) {
            Log::Line("Pickup: ignored a magnet field with tag \"" + colTag + "\", which names no player");
            return;
        }
        // The target is set before the tick is enabled, because Update reads it. A second sphere
        // touching a flying pickup simply replaces the target.
        targetMagnet = id;
        SetEnabled(true);
        return;
    }
    if (!PlayerTag::ReadBody(colTag, id)) {
        Log::Line("Pickup: ignored a contact with tag \"" + colTag + "\", which is not a player id");
        return;
    }
    ReportCollect(id);
    PickUp();
    if (colTag == "0") {
        ShowHumanText(thisTransform->Position());
    }
}

void ItemPickup::Update() {
    const float dt = Time::DeltaTime();
    // The pace drops by 20 per second, so a 0.02 s tick takes off 0.4.
    speed -= 20.0f * dt;
    PlayersManager* roster = PlayersManager::Instance();
    if (roster == nullptr) {
        return;
    }
    // Read again each tick, so the flight follows a moving player.
    const glm::vec3 puller = roster->PlayerPos(targetMagnet);
    thisTransform->SetPosition(SmoothDamp::Step(thisTransform->Position(), puller, velocity, speed * dt, dt));
}

void ItemPickup::PickUp() {
    const glm::vec3 at = thisTransform->Position();
    PlayCollectSound(at);
    SetEnabled(false);
    available_ = false;
    OnGone();
    if (prt != nullptr) {
        prt->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    }
    SetColliders(false);
    SetModelsVisible(false);
    PlayCollectEffect(at);
    Invoke("Restore", RestoreDelay(), &ItemPickup::Restore);
}

void ItemPickup::Restore() {
    // A pickup without a tile skips this wait and returns after its first delay.
    if (itemBlock != nullptr && !itemBlock->isActive) {
        Invoke("Restore", StaticValues::recheckRestore, &ItemPickup::Restore);
        return;
    }
    RestoreFinish();
}

void ItemPickup::RestoreFinish() {
    if (thisTransform == nullptr) {
        return;  // never created: nothing to put back yet
    }
    SetEnabled(false);
    available_ = true;
    OnBack();
    // A reset can arrive while a Restore is pending. Left alone, that call could bring the pickup
    // back too early after its next collection.
    CancelInvoke();
    if (prt != nullptr) {
        prt->Play();
    }
    // The move home comes before the colliders go on, so the pickup does not become collectable
    // again where it vanished.
    thisTransform->SetPosition(initPosition);
    SetColliders(true);
    SetModelsVisible(true);
    speed = StaticValues::magnetSpeed;
}

void ItemPickup::SetColliders(bool on) {
    // Further colliders among the children keep their state, and a pickup with fewer than two is
    // accepted.
    for (size_t i = 0; i < col.size() && i < 2; ++i) {
        col[i]->SetEnabled(on);
    }
}

void ItemPickup::SetModelsVisible(bool visible) {
    for (MeshRenderer* model : models_) {
        model->SetVisible(visible);
    }
}

}  // namespace arena
