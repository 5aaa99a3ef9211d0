/*
 * Checks that the presentation layer, once warm, makes no heap allocations. The fixture wires the
 * managers by hand inside a Runtime and keeps plain pointers to the ones the test drives. Its
 * flurry fires sounds, bursts, tints and shakes, moves the body and then runs one frame per pass.
 * The test plays one flurry to fill the pools, starts counting, plays the same flurry again and
 * expects zero. It then checks that a sound was played and the camera moved, so that a zero cannot
 * come from a scene that did nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/audio/SoundEffects.h"
#include "content/effects/ArenaEffects.h"
#include "content/skins/SkinLooks.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraBrain.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraImpulseSource.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CameraAim.h"
#include "game/presentation/ParticleItem.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/SkinManager.h"
#include "game/presentation/VirtualCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/AllocationCounter.h"
#include "platform/render/Camera.h"

namespace arena::test {
namespace {

// The presentation managers on their own, with the game's own effects, skin
// colours and sound effects (the arena scene also starts the music maker, a
// worker thread whose allocations would drown the count).
class PresentationPools {
public:
    // The objects and the managers' public fields are all set up between BeginBuild and EndBuild,
    // under the single root that EndBuild receives. The lookups that depend on a finished build
    // come after it.
    PresentationPools() {
        rt.AddSystem(std::make_unique<AudioSystem>(AudioSystem::Settings{AudioBackend::Silent}));
        rt.BeginBuild();
        GameObject* root = GameObject::Create("Presentation");
        auto* skins = GameObject::Create("Skins", root)->AddComponent<SkinManager>();
        for (const SkinLook& look : SkinLook::Load()) {
            skins->Colors.push_back(plColors{look.color, look.gradients});
        }
        GameObject* audioObject = GameObject::Create("Audio", root);
        audio = audioObject->AddComponent<AudioManager>();
        audio->sound = GameObject::Create("Interface", audioObject)->AddComponent<AudioSource>();
        // A flurry asks for four positioned sounds per pass, 120 over its 30 passes, so these five
        // sources are reused many times over.
        for (int i = 0; i < 5; ++i) {
            audio->sounds.push_back(GameObject::Create("Arena", audioObject)->AddComponent<AudioSource>());
        }
        audio->UIClip = {SoundEffects::Make(SoundEffects::Id::SelectClick), SoundEffects::Make(SoundEffects::Id::CloseClick)};
        audio->GemClip = SoundEffects::Make(SoundEffects::Id::GemChime);
        audio->BoomClip = SoundEffects::Make(SoundEffects::Id::FallBoom);
        audio->MagnetClip = SoundEffects::Make(SoundEffects::Id::MagnetSweep);
        audio->PowerUpClip = SoundEffects::Make(SoundEffects::Id::PowerUpArpeggio);
        audio->BlockRestClip = SoundEffects::Make(SoundEffects::Id::TileSinkBloop);
        GameObject* effectsObject = GameObject::Create("Effects", root);
        effects = effectsObject->AddComponent<ParticleManager>();
        effects->obj_particleBoom = ArenaEffects::FallBurst();
        effects->targetTransform_boom = effectsObject;
        effects->obj_particleLoot = ArenaEffects::GemBurst(glm::vec4(0.3f, 0.6f, 1.0f, 1.0f));
        effects->targetTransform_loot = effectsObject;
        effects->obj_particleMagnet = ArenaEffects::MagnetBurst(glm::vec4(1.0f, 0.2f, 0.3f, 1.0f));
        effects->targetTransform_magnet = effectsObject;
        body = GameObject::Create("Body", root);
        sizeUpPrefab = ArenaEffects::SizeUp();
        // The new instance is not kept here; its ParticleItem is looked up under the body once the
        // build has ended.
        sizeUpPrefab.Instantiate(body);
        GameObject* rig = GameObject::Create("CameraRig", root);
        GameObject* game = GameObject::Create("GameCamera", rig);
        game->AddComponent<VirtualCamera>();
        game->AddComponent<CameraFollow>()->xDamping = 0.12f;
        game->AddComponent<CameraAim>()->lookaheadTime = 0.05f;
        GameObject* main = GameObject::Create("Main Camera", rig);
        main->AddComponent<Camera>();
        main->AddComponent<CameraBrain>();
        GameObject::Create("Fall", rig)->AddComponent<CameraImpulseSource>();
        GameObject::Create("Pickup", rig)->AddComponent<CameraImpulseSource>();
        camera = rig->AddComponent<CameraManager>();
        rt.EndBuild(root);
        sizeUp = body->GetComponentInChildren<ParticleItem>(true);
        // Nothing in this constructor assigns cam_game, so it is read only after EndBuild.
        // Following and aiming at the same body makes both the position and the rotation of the
        // camera work in every frame.
        camera->cam_game->Follow = body;
        camera->cam_game->LookAt = body;
    }

    // Everything pickups and falls ask of the presentation, many times over, while the body runs.
    void Flurry() {
        // Thirty passes of one frame each are half a second of game time, in which the body
        // travels 30 * 0.75 = 22.5 units along x.
        for (int i = 0; i < 30; ++i) {
            // x steps by 2 from 0 to 38, then starts again at 0 on pass 20, so the sounds and
            // bursts keep changing place.
            const glm::vec3 at(static_cast<float>(i % 20) * 2.0f, 3.0f, 12.0f);
            audio->PlayGemSound(at);
            audio->PlayMagnetSound(at);
            audio->PlayBoomSound(at);
            audio->PlayBlockRestSound(at);
            audio->PlayUI(i % 2);
            audio->PowerUp();
            effects->PlayLoot(at);
            effects->PlayMagnet(at);
            // Passes 0 to 24 go through all 25 skin indices and 25 to 29 repeat the first five, so
            // a single flurry has already used each tint. The i % 2 arguments alternate in the
            // same way between two indices.
            effects->PlayBoom(at, i % 25);
            sizeUp->PlaySizeUp(i % 25);
            camera->Impulse(i % 2);
            body->SetPosition(body->Position() + glm::vec3(0.75f, 0.0f, 0.0f));
            // The frame comes last, so it runs with this pass's requests and the body's new
            // position already in place.
            rt.Frame(1.0f / 60.0f);
        }
    }

    // Declared first, so it is destroyed last: sizeUpPrefab is released while the runtime still
    // exists. The pointers below refer to objects made within the runtime and own nothing.
    Runtime rt;
    AudioManager* audio = nullptr;
    ParticleManager* effects = nullptr;
    CameraManager* camera = nullptr;
    GameObject* body = nullptr;
    Prefab sizeUpPrefab;
    ParticleItem* sizeUp = nullptr;
};

// Arena sounds, bursts, tints and shakes reuse their pools, and the camera
// follows without touching the heap: once every effect has run, a match's
// worth of them allocates nothing.
TEST(PresentationAllocation, SoundsEffectsShakesAndTheFollowingCameraAllocateNothingOnceWarm) {
    PresentationPools pools;
    // Flurry calls through this pointer without a check, so the test has to stop here if the
    // lookup found nothing.
    ASSERT_NE(pools.sizeUp, nullptr);
    pools.Flurry();
    // Counting starts only now, which leaves out the build and whatever the first use of each
    // effect allocates.
    AllocationCounter counter;
    pools.Flurry();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(pools.audio->sounds[0]->PlayCount(), 0);
    // After two flurries the body is 45 units along x from its start, so a camera that follows it
    // must be well away from the origin.
    EXPECT_GT(glm::length(pools.camera->MainCamera->Owner()->Position()), 1.0f) << "the camera followed";
}

}  // namespace
}  // namespace arena::test
