/*
 * Runs a floor tile through its cycle: touched, sinking, hidden, rising, ready again. A body's
 * contact scores for that player, switches the touch colliders off and enables the component, so
 * that Update moves the tile down frame by frame. At the bottom the component disables itself and
 * a delayed Restore starts the rise, which ends by switching the touch colliders back on. Both
 * directions share offset, velocity and timer, and isRestore decides which of them Update runs.
 * Changes of height, visibility and material are also passed on to faces when it is set.
 */
#include "game/arena/Block.h"

#include "game/arena/PlayerTag.h"
#include "game/arena/SmoothDamp.h"
#include "game/arena/TileFaces.h"
#include "game/menus/SkinSelection.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LightingManager.h"
#include "game/results/PlayerTextUI.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/SaturatingAdd.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

void Block::Awake() {
    thisTransform = Owner();
    col = Owner()->GetComponent<SphereCollider>();
    col_floor = Owner()->GetComponent<BoxCollider>();
    mesh = Owner()->GetComponentInChildren<MeshRenderer>(true);
    // An untouched tile has nothing to animate; a contact enables Update.
    SetEnabled(false);
}

void Block::OnTriggerEnter(Collider* other) {
    const std::string& tag = other->Tag();
    int32_t toucher = 0;
    if (!PlayerTag::ReadBody(tag, toucher)) {
        Log::Line("Block: ignored a contact with tag \"" + tag + "\", which is not a player id");
        return;
    }
    // A contact always selects the sinking branch, whatever the previous cycle left in this flag.
    isRestore = false;
    id = toucher;
    if (PlayersManager* roster = PlayersManager::Instance(); roster != nullptr) {
        roster->AddScore(id);
    }
    if (id == 0) {
        HumanTouched();
    }
    SetMaterial(kTouched);
    // With the touch colliders off until Rise completes, one visit cannot score repeatedly. The
    // floor collider is separate and stays on, so the tile still carries bodies while it sinks.
    SetColliders(false);
    offset = StaticValues::block_initOffset;
    timer = 0.0f;
    SetEnabled(true);
}

void Block::HumanTouched() {
    if (PlayerTextUI* texts = PlayerTextUI::Instance(); texts != nullptr) {
        texts->PlayPlatform(thisTransform->Position());
    }
    if (GameData::data() != nullptr) {
        GameData::data()->stat_blocks = SaturatingAdd(GameData::data()->stat_blocks, 1);
    }
    if (SkinSelection* skins = SkinSelection::Instance(); skins != nullptr) {
        skins->RefreshBlocks();
    }
}

void Block::Update() {
    if (isRestore) {
        Rise();
    } else {
        Sink();
    }
}

void Block::Sink() {
    timer += Time::DeltaTime();
    // The tile holds its height until the delay has passed; isSnd then limits the sound to one per
    // cycle, as this point is reached again each frame.
    if (timer <= StaticValues::block_downDelay) {
        return;
    }
    if (!isSnd) {
        isSnd = true;
        if (AudioManager* audio = AudioManager::Instance(); audio != nullptr) {
            audio->PlayBlockRestSound(thisTransform->Position());
        }
    }
    offset = SmoothDamp::Step(offset, -StaticValues::block_targetOffset, velocity, StaticValues::block_downTime,
                              Time::DeltaTime());
    SetHeight(offset);
    // Smoothing only approaches its target, so a separate check value decides when the tile counts
    // as down.
    if (offset <= -StaticValues::block_targetOffsetCheck) {
        SetEnabled(false);
        if (mesh != nullptr) {
            mesh->SetVisible(false);
        }
        // Must follow the visibility change, because TellFaces reads mesh->Visible().
        TellFaces();
        if (col_floor != nullptr) {
            col_floor->SetEnabled(false);
        }
        isActive = false;
        // Update is off from here, so the delayed call is what brings the tile back.
        Invoke("Restore", StaticValues::block_restoreBlock, &Block::Restore);
    }
}

void Block::Restore() {
    // Drops a call still pending under this name, so that a direct call is not followed by a
    // second restore.
    CancelInvoke("Restore");
    isSnd = false;
    isRestore = true;
    // Rise reuses the timer to count its wait on the floor line.
    timer = 0.0f;
    if (mesh != nullptr) {
        mesh->SetVisible(true);
    }
    TellFaces();
    if (col_floor != nullptr) {
        // The floor bears bodies again as the rise begins, while scoring waits for its end.
        col_floor->SetEnabled(true);
    }
    SetMaterial(kRestoring);
    SetEnabled(true);
}

void Block::Rise() {
    offset = SmoothDamp::Step(offset, StaticValues::block_targetOffset, velocity, StaticValues::block_restoreTime,
                              Time::DeltaTime());
    if (offset < StaticValues::block_targetOffsetCheck) {
        SetHeight(offset);
        return;
    }
    // The tile settles exactly on the floor line while offset keeps creeping towards the rise target.
    SetHeight(StaticValues::block_initOffset);
    // Counts only once offset has passed the check, so the climb itself is not part of this delay.
    timer += Time::DeltaTime();
    if (timer > StaticValues::block_restoreDelay) {
        SetEnabled(false);
        isSnd = false;
        SetColliders(true);
        SetMaterial(isEdge ? kEdge : kInner);
        isActive = true;
    }
}

// A tile put where it already is would only tell the physics it moved: a risen tile waits on the
// floor line in its restoring look for a second and a half. It is placed again if anything else
// has moved it since.
void Block::SetHeight(float y) {
    if (y == placedHeight_ && thisTransform->LocalPosition() == placedAt_) {
        return;
    }
    thisTransform->SetHeight(y);
    placedHeight_ = y;
    placedAt_ = thisTransform->LocalPosition();
    TellFaces(y);
}

void Block::TellFaces() {
    if (faces != nullptr) {
        TellFaces(thisTransform->Position().y);
    }
}

void Block::TellFaces(float y) {
    if (faces != nullptr) {
        faces->Moved(faceSlot, y, mesh != nullptr && mesh->Visible());
    }
}

void Block::SetColliders(bool on) {
    if (col != nullptr) {
        col->SetEnabled(on);
    }
    if (col_jump != nullptr) {
        col_jump->SetEnabled(on);
    }
}

// All tiles share the lighting manager's four materials, so one theme change recolours the floor.
void Block::SetMaterial(int32_t slot) {
    // Recorded even when nothing can be applied: with four materials, slot 3 reaches the mesh,
    // while slot 4 is remembered and returns early.
    materialIndex_ = slot;
    const LightingManager* lighting = LightingManager::Instance();
    if (mesh == nullptr || lighting == nullptr || slot >= static_cast<int32_t>(lighting->materials.size())) {
        return;
    }
    if (const MaterialPtr& material = lighting->materials[static_cast<size_t>(slot)]; material != nullptr) {
        mesh->SetMaterial(material);
        if (faces != nullptr) {
            faces->MaterialChanged(faceSlot);
        }
    }
}

}  // namespace arena
