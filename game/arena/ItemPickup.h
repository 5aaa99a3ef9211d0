#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Block;
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class SphereCollider;

// What gems and magnets share: lying on a tile, being pulled by a magnet
// sphere, being collected by a body and coming back at home once the tile
// under it is in place again. ItemLoot and ItemMagnet fill in what differs.
// The frame tick runs only during a flight (enabled flag clear in the scene).
class ItemPickup : public Component {
public:
    void Awake() override;
    void Update() override;
    // A magnet sphere starts (or redirects) the flight; a body collects the pickup.
    void OnTriggerEnter(Collider* other) override;

    // Vanishes where it is and schedules its return.
    void PickUp();
    // Back at home if the tile under it is in place, else checks again in recheckRestore seconds.
    void Restore();
    // Back at home at once, whatever the tile; cancels a pending return.
    void RestoreFinish();

    // Read-only views for the scene, the paths and tests.
    const glm::vec3& HomePosition() const { return initPosition; }
    Block* ItemBlock() const { return itemBlock; }
    int32_t TargetMagnet() const { return targetMagnet; }
    float Speed() const { return speed; }
    bool IsFlying() const { return Enabled(); }
    // Available or flying: visible and collectable.
    bool IsAvailable() const { return available_; }
    const std::vector<SphereCollider*>& Colliders() const { return col; }

protected:
    // What one kind does differently; the contact, flight and return logic is shared.
    virtual void ReportCollect(int32_t id) = 0;           // the roster's point and counters
    virtual void ShowHumanText(const glm::vec3& at) = 0;  // floating text for the human
    virtual void PlayCollectSound(const glm::vec3& at) = 0;
    virtual void PlayCollectEffect(const glm::vec3& at) = 0;
    virtual float RestoreDelay() const = 0;
    virtual void OnGone() {}
    virtual void OnBack() {}

    float speed = 0.0f;  // the attraction's pace: magnetSpeed when available, falls while flying

private:
    void FindBlock();
    void SetColliders(bool on);
    // The solid model goes and comes with the sparkle (particles alone cannot draw a gem).
    void SetModelsVisible(bool visible);

    GameObject* thisTransform = nullptr;
    glm::vec3 initPosition{0.0f};
    ParticleSystem* prt = nullptr;
    std::vector<SphereCollider*> col;  // elements 0 and 1 switch together
    std::string colTag;
    glm::vec3 velocity{0.0f};  // the flight's smooth-damp state; never reset
    int32_t targetMagnet = 0;
    Block* itemBlock = nullptr;
    bool available_ = true;
    std::vector<MeshRenderer*> models_;
};

}  // namespace arena
