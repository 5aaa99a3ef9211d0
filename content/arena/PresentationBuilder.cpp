#include "content/arena/PresentationBuilder.h"

#include <algorithm>

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/arena/ArenaContext.h"
#include "content/arena/ArenaLayout.h"
#include "content/audio/SoundBank.h"
#include "content/effects/ArenaEffects.h"
#include "content/presentation/CameraRigSettings.h"
#include "content/presentation/Scenery.h"
#include "content/presentation/ThemeTable.h"
#include "content/skins/SkinLooks.h"
#include "content/skins/SkinModels.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraAim.h"
#include "game/presentation/CameraBrain.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraImpulseSource.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/SkinManager.h"
#include "game/presentation/VirtualCamera.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawGroup.h"
#include "platform/render/Light.h"
#include "platform/render/MeshOnDemand.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

namespace {

constexpr int kArenaSoundPool = 5;          // positional sources for gems, magnets, falls and sinking tiles
constexpr float kArenaSoundNear = 20.0f;    // the camera hangs 15 to 20 units above the action: full volume there
constexpr float kArenaSoundFar = 90.0f;     // across the whole floor, events still reach the ear faintly
constexpr float kMagnetFieldRadius = 7.0f;  // the field a magnet gives a body (the players stage sizes it alike)
const glm::vec3 kTrailOffset{0.0f, -0.35f, 0.0f};  // trails leave the body where it meets the floor
const glm::vec3 kMenuModelTargetOffset{0.0f, -1.6f, 0.0f};  // below the picture's centre, under the menu's title
constexpr float kMenuModelScale = 3.2f;
// About 1 ms each: the carousel's 25 are all made in its first three frames, still out of view.
constexpr int kMenuModelsMadePerFrame = 9;
// The match camera follows a jumping body up to this far over the tile tops (a late jump climbs past 30).
constexpr float kHighestFollow = 16.0f;
// Past the border by this much (world units) the camera stops going with the body.
constexpr float kFloorReachMargin = 6.0f;
const glm::vec3 kMenuModelTurn{-14.0f, 10.0f, 0.0f};  // leans in and turns a touch: the face stays on the player

// The effect templates the player bodies copy; they only need to outlive the scene build.
Prefab gBodyMagnetLoop;
Prefab gBodySizeUp;

glm::quat LookRotation(const glm::vec3& direction) {
    return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The menu camera sways round the arena's centre: one animated angle places and turns it.
void AddMenuSway(Animator* animator, GameObject* rig, const CameraRigSettings& s) {
    const glm::vec3 centre = ArenaLayout::Game().Centre() + glm::vec3(0.0f, s.menuLookHeight, 0.0f);
    AnimationClip clip(2.0f * s.menuSwaySeconds, true);
    clip.AddFloat(
        [rig, centre, s](const float& degrees) {
            const float a = glm::radians(degrees);
            const glm::vec3 position = centre + glm::vec3(std::sin(a) * s.menuDistance, s.menuHeight,
                                                          -std::cos(a) * s.menuDistance);
            rig->SetPosition(position);
            rig->SetRotation(LookRotation(centre - position));
        },
        {{0.0f, -s.menuSwayDegrees, Ease::EaseInOut},
         {s.menuSwaySeconds, s.menuSwayDegrees, Ease::EaseInOut},
         {2.0f * s.menuSwaySeconds, -s.menuSwayDegrees, Ease::EaseInOut}});
    animator->AddState("menu", std::move(clip));
}

// The chosen skin's model pops in when the menu shows and shrinks away when it goes.
Animator* AddMenuModelAnimator(GameObject* target) {
    auto* animator = target->AddComponent<Animator>();
    AnimationClip show(0.45f);
    show.AddVec3([target](const glm::vec3& s) { target->SetLocalScale(s); },
                 {{0.0f, glm::vec3(0.0f), Ease::OutBack}, {0.45f, glm::vec3(1.0f)}});
    animator->AddState("show", std::move(show));
    AnimationClip hide(0.3f);
    hide.AddVec3([target](const glm::vec3& s) { target->SetLocalScale(s); },
                 {{0.0f, glm::vec3(1.0f), Ease::EaseIn}, {0.3f, glm::vec3(0.0f)}});
    animator->AddState("hide", std::move(hide));
    return animator;
}

GameObject* BuildCamera(GameObject* root, const CameraRigSettings& s, Animator*& menuModelAnimator) {
    GameObject* rigObject = GameObject::Create("CameraRig", root);

    // The virtual camera comes first: its own animator is the first one below the rig, the menu animation.
    GameObject* game = GameObject::Create("GameCamera", rigObject);
    auto* virtualCamera = game->AddComponent<VirtualCamera>();
    virtualCamera->fieldOfView = s.fieldOfView;
    virtualCamera->idleFieldOfView = s.menuFieldOfView;
    const ArenaLayout& layout = ArenaLayout::Game();
    virtualCamera->floorCentre = glm::vec2(layout.Centre().x, layout.Centre().z);
    virtualCamera->floorReach =
        layout.spacing * static_cast<float>(std::max(layout.columns, layout.rows)) * 0.5f + kFloorReachMargin;
    auto* follow = game->AddComponent<CameraFollow>();
    follow->followOffset = s.followOffset;
    follow->xDamping = s.xDamping;
    follow->yDamping = s.yDamping;
    follow->zDamping = s.zDamping;
    follow->lowestTarget = ArenaLayout::Game().tileHeight + ArenaContext::kBodyRadius;
    follow->highestTarget = ArenaLayout::Game().tileHeight + kHighestFollow;
    auto* aim = game->AddComponent<CameraAim>();
    aim->horizontalDamping = s.horizontalDamping;
    aim->verticalDamping = s.verticalDamping;
    aim->deadZoneWidth = s.deadZoneWidth;
    aim->lookaheadTime = s.lookaheadTime;
    aim->lookaheadSmoothing = s.lookaheadSmoothing;
    aim->pitch = s.pitch;
    AddMenuSway(game->AddComponent<Animator>(), game, s);

    // The menu model rides with the virtual camera, so it stays in the menu's picture without the shakes.
    GameObject* menuTarget = GameObject::Create("MenuModelTarget", game);
    menuTarget->SetLocalPosition(kMenuModelTargetOffset);
    menuModelAnimator = AddMenuModelAnimator(menuTarget);

    GameObject* cameraObject = GameObject::Create("Main Camera", rigObject);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(s.menuFieldOfView);
    camera->SetClipPlanes(0.3f, 400.0f);
    camera->SetMsaaSamples(s.msaaSamples);
    cameraObject->AddComponent<CameraBrain>();
    cameraObject->AddComponent<AudioListener>();
    auto* bloom = cameraObject->AddComponent<Bloom>();
    bloom->SetThreshold(s.bloomThreshold);
    bloom->SetIntensity(s.bloomIntensity);

    GameObject* impulses = GameObject::Create("Impulses", rigObject);
    const char* names[] = {"FallShake", "PickupShake"};
    for (size_t i = 0; i < s.shakes.size(); ++i) {
        auto* source = GameObject::Create(i < 2 ? names[i] : "Shake", impulses)->AddComponent<CameraImpulseSource>();
        source->amplitude = s.shakes[i].amplitude;
        source->frequency = s.shakes[i].frequency;
        source->duration = s.shakes[i].duration;
        source->strength = s.shakes[i].strength;
    }
    // Last, so that its creation pass finds every part below it.
    rigObject->AddComponent<CameraManager>();
    return menuTarget;
}

AudioSource* AddSource(GameObject* parent, const std::string& name, float spatialBlend) {
    auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
    source->SetSpatialBlend(spatialBlend);
    source->SetMinDistance(kArenaSoundNear);
    source->SetMaxDistance(kArenaSoundFar);
    return source;
}

void BuildSound(GameObject* root) {
    const SoundBank& bank = SoundBank::Shared();
    GameObject* audioObject = GameObject::Create("Audio", root);
    auto* audio = audioObject->AddComponent<AudioManager>();
    audio->sound = AddSource(audioObject, "Interface", 0.0f);
    for (int i = 0; i < kArenaSoundPool; ++i) {
        audio->sounds.push_back(AddSource(audioObject, "Arena" + std::to_string(i), 1.0f));
    }
    audio->UIClip = {bank.Ui(0), bank.Ui(1)};
    audio->GemClip = bank.Effect(SoundEffects::Id::GemChime);
    audio->BoomClip = bank.Effect(SoundEffects::Id::FallBoom);
    audio->MagnetClip = bank.Effect(SoundEffects::Id::MagnetSweep);
    audio->PowerUpClip = bank.Effect(SoundEffects::Id::PowerUpArpeggio);
    audio->BlockRestClip = bank.Effect(SoundEffects::Id::TileSinkBloop);

    GameObject* musicObject = GameObject::Create("Music", root);
    auto* music = musicObject->AddComponent<MusicManager>();
    music->music = musicObject->AddComponent<AudioSource>();
    // A match outlasts a track, and silence after the first minute would feel broken.
    music->music->SetLoop(true);
    music->musicList = bank.Music();
}

void BuildEffects(GameObject* root) {
    const ArenaLayout& layout = ArenaLayout::Game();
    GameObject* effects = GameObject::Create("Effects", root);
    auto* manager = effects->AddComponent<ParticleManager>();
    manager->obj_particleBoom = ArenaEffects::FallBurst();
    manager->targetTransform_boom = GameObject::Create("FallBursts", effects);
    manager->obj_particleLoot = ArenaEffects::GemBurst(layout.gemColor);
    manager->targetTransform_loot = GameObject::Create("GemBursts", effects);
    manager->obj_particleMagnet = ArenaEffects::MagnetBurst(layout.magnetColor);
    manager->targetTransform_magnet = GameObject::Create("MagnetBursts", effects);
    gBodyMagnetLoop = ArenaEffects::MagnetLoop(layout.magnetColor, kMagnetFieldRadius);
    gBodySizeUp = ArenaEffects::SizeUp();
}

// The arena model of a skin with its trail, the first particle system inside it. The bodies of a
// match share one material and wear up to seven different models: they draw as one group.
// The model is made when a body first wears the skin, or ahead by the maker beside it: the menu
// shows none of the arena models, and a match wears seven of the 25.
Prefab ArenaSkin(int skin, const SkinLook& look, const MaterialPtr& material, const std::shared_ptr<DrawGroup>& bodies,
                 const std::shared_ptr<MeshPtr>& mesh) {
    ParticleEffect trail = ArenaEffects::Trail(look, 900u + static_cast<unsigned>(skin));
    return Prefab("Skin " + look.name, [mesh, skin, look, material, trail, bodies](GameObject* parent) {
        if (*mesh == nullptr) {
            *mesh = SkinModels::Model(skin, look, SkinModels::Detail::Arena);
        }
        GameObject* model = GameObject::Create("Skin " + look.name, parent);
        model->SetLocalScale(glm::vec3(ArenaContext::kBodyRadius / ArenaContext::kModelRadius));
        auto* renderer = model->AddComponent<MeshRenderer>(*mesh, material);
        renderer->SetCastsBlobShadow(true, 0.9f);
        renderer->SetGroup(bodies);
        GameObject* trailObject = GameObject::Create("Trail", model);
        trailObject->SetLocalPosition(kTrailOffset);
        trailObject->AddComponent<ParticleSystem>(trail);
        return model;
    });
}

void BuildSkins(GameObject* root, GameObject* menuTarget) {
    const std::vector<SkinLook> looks = SkinLook::Load();
    MaterialPtr material = Material::Create(ShaderKind::Lit, glm::vec4(1.0f), "Skin");
    material->SetFloat("_Lighting", 1.0f);
    auto bodies = std::make_shared<DrawGroup>();
    GameObject* skinsObject = GameObject::Create("Skins", root);
    auto* skins = skinsObject->AddComponent<SkinManager>();
    GameObject* parked = GameObject::Create("MenuModels", skinsObject);
    skins->obj_menuModels = parked;
    skins->MenuModels = parked;
    skins->menuModelTarget = menuTarget;
    skins->menuModelRot = kMenuModelTurn;
    // The menu's models are seen one at a time, or in the skin carousel: each is made when it is
    // shown and goes when it is hidden (25 of them held 10 MB through every match), a few a
    // frame while the carousel slides in from out of view.
    auto pace = std::make_shared<MeshPace>();
    pace->perFrame = kMenuModelsMadePerFrame;
    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        const SkinLook& look = looks[static_cast<size_t>(skin)];
        GameObject* model = GameObject::Create("Menu " + look.name, parked);
        model->SetLocalScale(glm::vec3(kMenuModelScale));
        model->AddComponent<MeshRenderer>(nullptr, material);
        model->AddComponent<MeshOnDemand>()->supply = std::make_shared<MeshSupply>(
            [skin, look] { return SkinModels::Model(skin, look, SkinModels::Detail::Menu); }, pace);
        skins->playerMenuModels.push_back(model);
        auto arenaModel = std::make_shared<MeshPtr>();
        skins->playerTemplates.push_back(ArenaSkin(skin, look, material, bodies, arenaModel));
        skins->playerModelsAhead.push_back([arenaModel, skin, look] {
            if (*arenaModel != nullptr) {
                return false;
            }
            *arenaModel = SkinModels::Model(skin, look, SkinModels::Detail::Arena);
            return true;
        });
        skins->Colors.push_back(plColors{look.color, look.gradients});
    }
    parked->SetActive(false);
}

MaterialPtr TileMaterial(const char* name, const glm::vec4& top) {
    auto material = std::make_shared<Material>(ShaderKind::VerticalGradient, name);
    material->SetColor("_UpColor", top);
    return material;
}

void BuildLighting(GameObject* root) {
    const ThemeTable themes = ThemeTable::Load();
    GameObject* lightingObject = GameObject::Create("Lighting", root);
    auto* lighting = lightingObject->AddComponent<LightingManager>();
    lighting->materials = {TileMaterial("TileInner", themes.main.front()), TileMaterial("TileEdge", themes.edge.front()),
                           TileMaterial("TileTouched", themes.touched),
                           TileMaterial("TileRestoring", themes.restoring)};
    lighting->MainColor = themes.main;
    lighting->MainEdgeColor = themes.edge;
    lighting->BackgroundColor = themes.background;
    lighting->lightType = themes.firstTheme;

    GameObject* sun = GameObject::Create("Sun", lightingObject);
    sun->SetRotation(LookRotation(glm::vec3(0.35f, -1.0f, 0.55f)));
    auto* sunLight = sun->AddComponent<Light>(LightType::Directional);
    sunLight->SetColor(glm::vec3(1.0f, 0.97f, 0.9f));
    sunLight->SetIntensity(0.85f);
    auto* ambient = GameObject::Create("Ambient", lightingObject)->AddComponent<Light>(LightType::Ambient);
    ambient->SetColor(glm::vec3(0.55f, 0.58f, 0.68f));
}

}  // namespace

void PresentationBuilder::Build(ArenaContext& context) {
    context.presentation = GameObject::Create("Presentation");
    const CameraRigSettings rig = CameraRigSettings::Load();
    Animator* menuModelAnimator = nullptr;
    GameObject* menuTarget = BuildCamera(context.presentation, rig, menuModelAnimator);
    BuildSound(context.presentation);
    BuildEffects(context.presentation);
    BuildSkins(context.presentation, menuTarget);
    BuildLighting(context.presentation);
    Scenery::Build(context.presentation);
    context.bodyMagnetLoop = &gBodyMagnetLoop;
    context.bodySizeUp = &gBodySizeUp;
    context.menuModelAnimator = menuModelAnimator;
}

}  // namespace arena
