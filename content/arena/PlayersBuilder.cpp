#include "content/arena/PlayersBuilder.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/arena/ArenaContext.h"
#include "content/arena/ArenaLayout.h"
#include "game/arena/PhysicsLayers.h"
#include "content/arena/SpawnLayout.h"
#include "game/arena/ControlManager.h"
#include "game/arena/EnemyControl.h"
#include "game/arena/King.h"
#include "game/arena/ObjectFollow.h"
#include "game/arena/PlayerMove.h"
#include "game/arena/PlayerTag.h"
#include "game/arena/StartPositions.h"
#include "game/arena/TriggerFail.h"
#include "game/presentation/BodyLabels.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace arena {

namespace {

// A body stands 2.9 high on a tile: a tile that starts to sink under it lets it
// dip below the self-jump line 2.25 after 0.65 of the way down.
constexpr float kBodyRadius = ArenaContext::kBodyRadius;
constexpr float kMagnetRadius = 7.0f;     // the magnet field reaches about three tiles each way
constexpr float kInnerRadius = 0.35f;     // the inner sphere, which shrinks as the body grows
constexpr float kSensorRadius = 5.0f;     // a bot notices pickups within two to three tiles
// A landing sensor reaches the floor from the top of a jump (about 14 up), so
// the tile it finds nearest when the body turns down lies about under it.
constexpr float kJumpSensorRadius = 16.0f;
// The labels over the bodies keep one size on screen (canvas units of a 1080-wide screen).
constexpr float kNameFont = 40.0f;
constexpr float kScoreFont = 44.0f;
constexpr int kLabelsOrder = 2;
// The crown sits on the head: narrower than a body at size 0 (the bodies grow, the crown does
// not), its band round the top of the head.
// Both were set for a body of the models' own radius and grow with the body's.
constexpr float kBodyToModel = ArenaContext::kBodyRadius / ArenaContext::kModelRadius;
const glm::vec3 kCrownOffset{0.0f, 0.6f * kBodyToModel, 0.0f};
constexpr float kCrownScale = 0.55f * kBodyToModel;

// A gold band with five points, each tipped with a bead, hovering over the leader.
MeshPtr CrownMesh() {
    constexpr int kPoints = 5;
    constexpr float kBandRadius = 0.55f;
    auto crown = std::make_shared<Mesh>();
    crown->Append(*MeshBuilder::Cylinder(kBandRadius, 0.3f, 32));
    crown->Append(*MeshBuilder::Torus(kBandRadius, 0.06f, 32, 8),
                  glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.12f, 0.0f)));
    const MeshPtr point = MeshBuilder::Cone(0.17f, 0.5f, 12);
    const MeshPtr bead = MeshBuilder::Icosphere(0.08f, 1);
    for (int k = 0; k < kPoints; ++k) {
        const float angle = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(kPoints);
        const glm::vec3 rim(std::cos(angle) * (kBandRadius - 0.1f), 0.0f, std::sin(angle) * (kBandRadius - 0.1f));
        crown->Append(*point, glm::translate(glm::mat4(1.0f), rim + glm::vec3(0.0f, 0.4f, 0.0f)));
        crown->Append(*bead, glm::translate(glm::mat4(1.0f), rim + glm::vec3(0.0f, 0.68f, 0.0f)));
    }
    crown->Changed();
    return crown;
}

MaterialPtr CrownMaterial() {
    auto gold = Material::Create(ShaderKind::Lit, glm::vec4(1.0f, 0.78f, 0.18f, 1.0f), "Crown");
    gold->EnableKeyword("_EMISSION");
    gold->SetColor("_EmissionColor", glm::vec4(0.16f, 0.1f, 0.01f, 1.0f));
    return gold;
}

GameObject* BuildEntry(GameObject* roster, int id) {
    GameObject* entry = GameObject::Create("PlayerData" + std::to_string(id), roster);
    entry->AddComponent<PlayerData>();
    return entry;
}

// The body: contact sphere first, magnet field second, inner sphere third, as
// the body reads them; parked and frozen as a finished match leaves it.
GameObject* BuildBody(GameObject* roster, int id, const ArenaContext& context) {
    const std::string tag = std::to_string(id);
    GameObject* body = GameObject::Create("Player" + tag, roster);
    body->SetTag(tag);
    body->SetLayer(PhysicsLayers::kBodies);
    body->SetPosition(StaticValues::resetPos);
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* contact = body->AddComponent<SphereCollider>();
    contact->SetRadius(kBodyRadius);
    contact->SetEnabled(false);

    GameObject* magnet = GameObject::Create("Magnet", body);
    magnet->SetTag(std::string(PlayerTag::kMagnetPrefix) + tag);
    magnet->SetLayer(PhysicsLayers::kMagnetField);
    auto* field = magnet->AddComponent<SphereCollider>();
    field->SetIsTrigger(true);
    field->SetRadius(kMagnetRadius);
    field->SetEnabled(false);

    GameObject* inner = GameObject::Create("Inner", body);
    inner->SetTag(magnet->Tag());
    inner->SetLayer(PhysicsLayers::kMagnetField);
    auto* core = inner->AddComponent<SphereCollider>();
    core->SetIsTrigger(true);
    core->SetRadius(kInnerRadius);
    core->SetEnabled(false);

    auto* move = body->AddComponent<PlayerMove>();
    if (context.bodyMagnetLoop != nullptr) {
        move->obj_magnetLoop = *context.bodyMagnetLoop;
    }
    if (context.bodySizeUp != nullptr) {
        move->obj_sizeUp = *context.bodySizeUp;
    }
    move->SetEnabled(false);
    return body;
}

// A bot's steering object rides with its body (a follower with no offset) and
// carries a kinematic body of its own, so that the landing sensor on its child
// reports to the steering as well.
void BuildBot(GameObject* roster, GameObject* body) {
    GameObject* bot = GameObject::Create("Bot" + body->Tag(), roster);
    bot->SetLayer(PhysicsLayers::kBotSensor);
    bot->SetPosition(body->Position());
    auto* rb = bot->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    auto* sensor = bot->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetRadius(kSensorRadius);
    sensor->SetEnabled(false);
    bot->AddComponent<ObjectFollow>()->target = body;

    GameObject* landing = GameObject::Create("JumpSensor", bot);
    landing->SetLayer(PhysicsLayers::kJumpSensor);
    auto* jumpSensor = landing->AddComponent<SphereCollider>();
    jumpSensor->SetIsTrigger(true);
    jumpSensor->SetRadius(kJumpSensorRadius);
    jumpSensor->SetSweeps(true);  // the steering asks for the tiles it entered when it turns down
    jumpSensor->SetEnabled(false);

    auto* steering = bot->AddComponent<EnemyControl>();
    steering->move = body->GetComponent<PlayerMove>();
    steering->col_jump = jumpSensor;
    steering->SetEnabled(false);
}

// One player's label block on the labels' canvas: the score on top, the name under it.
// BodyLabels moves and sizes the block every frame; the labels fill its top and bottom.
Text* BuildLine(GameObject* block, const std::string& name, float fontSize, bool top) {
    GameObject* line = GameObject::Create(name, block);
    auto* rect = line->AddComponent<RectTransform>();
    rect->anchorMin = glm::vec2(0.0f, top ? 1.0f : 0.0f);
    rect->anchorMax = glm::vec2(1.0f, top ? 1.0f : 0.0f);
    rect->pivot = glm::vec2(0.5f, top ? 1.0f : 0.0f);
    rect->sizeDelta = glm::vec2(0.0f, fontSize * 1.15f);
    auto* text = line->AddComponent<Text>();
    text->fontSize = fontSize;
    text->wordWrap = false;
    return text;
}

void BuildLabels(GameObject* roster, PlayersManager* manager) {
    GameObject* labels = GameObject::Create("BodyLabels", roster);
    RectTransform::Ensure(labels)->Stretch();
    // Under every screen: the clock, the leaderboard and the fall overlay draw over the labels.
    labels->AddComponent<Canvas>()->sortingOrder = kLabelsOrder;
    labels->AddComponent<CanvasScaler>();
    auto* placer = labels->AddComponent<BodyLabels>();
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        GameObject* block = GameObject::Create("Label" + std::to_string(id), labels);
        auto* rect = block->AddComponent<RectTransform>();
        rect->anchorMin = glm::vec2(0.0f);
        rect->anchorMax = glm::vec2(0.0f);
        rect->pivot = glm::vec2(0.0f);
        block->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        placer->blocks[static_cast<size_t>(id)] = rect;
        manager->text_scores.push_back(BuildLine(block, "Score" + std::to_string(id), kScoreFont, true));
        manager->text_names.push_back(BuildLine(block, "Name" + std::to_string(id), kNameFont, false));
    }
}

// The human's swipes steer body 0.
void BuildControls(PlayerMove* human) {
    GameObject* controls = GameObject::Create("ControlManager");
    controls->AddComponent<ControlManager>()->MainPlayer = human;
}

void BuildRoster(ArenaContext& context) {
    GameObject* roster = GameObject::Create("Players");
    context.players = roster;
    auto* manager = roster->AddComponent<PlayersManager>();
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        BuildEntry(roster, id);
    }
    GameObject* bodies[PlayersManager::kPlayers] = {};
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        bodies[id] = BuildBody(roster, id, context);
    }
    for (int id = 1; id < PlayersManager::kPlayers; ++id) {
        BuildBot(roster, bodies[id]);
    }
    GameObject* crown = GameObject::Create("Crown", roster);
    crown->SetPosition(bodies[0]->Position() + kCrownOffset);
    crown->AddComponent<King>()->target = bodies[0];
    GameObject* crownModel = GameObject::Create("Model", crown);
    crownModel->SetLocalScale(glm::vec3(kCrownScale));
    crownModel->AddComponent<MeshRenderer>(CrownMesh(), CrownMaterial())->SetCastsBlobShadow(true, 0.35f);
    BuildLabels(roster, manager);
    BuildControls(bodies[0]->GetComponent<PlayerMove>());
}

// Spawn points stand on their tiles at a resting body's height.
void BuildSpawnPoints(const ArenaLayout& floor, const SpawnLayout& spawns) {
    GameObject* holder = GameObject::Create("SpawnPoints");
    for (size_t k = 0; k < spawns.spawns.size(); ++k) {
        const SpawnLayout::Tile& tile = spawns.spawns[k];
        GameObject* point = GameObject::Create("Spawn" + std::to_string(k), holder);
        point->SetPosition(floor.TilePosition(tile.column, tile.row) + glm::vec3(0.0f, kBodyRadius, 0.0f));
    }
    holder->AddComponent<StartPositions>();
}

// One slab under the whole floor, reaching far past its edges: a body that
// jumps off the border at top speed still lands in it.
void BuildFallVolume(const ArenaLayout& floor, const SpawnLayout& spawns) {
    GameObject* volume = GameObject::Create("FallVolume");
    volume->SetLayer(PhysicsLayers::kFallVolume);
    const glm::vec3 centre = floor.Centre();
    volume->SetPosition(glm::vec3(centre.x, floor.tileHeight - spawns.depth - 0.5f * spawns.thickness, centre.z));
    auto* box = volume->AddComponent<BoxCollider>();
    const glm::vec2 extent = floor.Size() + glm::vec2(2.0f * spawns.margin);
    box->SetSize(glm::vec3(extent.x, spawns.thickness, extent.y));
    box->SetIsTrigger(true);
    volume->AddComponent<TriggerFail>();
}

}  // namespace

void PlayersBuilder::Build(ArenaContext& context) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        PhysicsLayers::Apply(*world);
    }
    const ArenaLayout& floor = ArenaLayout::Game();
    const SpawnLayout spawns = SpawnLayout::Game(floor);
    BuildRoster(context);
    BuildSpawnPoints(floor, spawns);
    BuildFallVolume(floor, spawns);
}

}  // namespace arena
