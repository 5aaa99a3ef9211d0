#include "content/arena/FloorBuilder.h"

#include <string>

#include "content/arena/ArenaContext.h"
#include "content/arena/ArenaLayout.h"
#include "content/arena/FloorModels.h"
#include "game/arena/PhysicsLayers.h"
#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/arena/TileFaces.h"
#include "game/arena/NavigationPath.h"
#include "game/presentation/LightingManager.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

namespace {

// A body crossing a tile at top speed moves about 1.5 units a step. The contact
// volume sits 0.6 below the tile top with radius 1.2: a body (radius 0.9 at size
// 0) overlaps it along a chord of about 2.9 units, as long as a 0.5 body did on
// a volume of 1.1 at the top, yet it reaches no body in the next lane (2 units
// away) before size step 52, where one at the top would from step 13 on.
constexpr float kTileContactRadius = 1.2f;
constexpr float kTileContactDrop = 0.6f;
constexpr float kTileJumpRadius = 1.0f;
constexpr float kTileDepth = 1.0f;
constexpr float kPickupContactRadius = 0.8f;  // a body (radius 0.5) takes what lies on its lane
constexpr float kPickupMarkRadius = 0.6f;

// The ready tile looks are the lighting manager's shared materials when the
// presentation stage made them; the floor's own neutral ones stand in otherwise.
MaterialPtr TileMaterial(const ArenaContext& context, int32_t slot) {
    const LightingManager* lighting =
        context.presentation != nullptr ? context.presentation->GetComponentInChildren<LightingManager>(true) : nullptr;
    if (lighting != nullptr && slot < static_cast<int32_t>(lighting->materials.size()) &&
        lighting->materials[static_cast<size_t>(slot)] != nullptr) {
        return lighting->materials[static_cast<size_t>(slot)];
    }
    return FloorModels::InterimTileMaterial(slot == LightingManager::kEdge);
}

struct FloorLook {
    MaterialPtr inner;
    MaterialPtr edge;
    MeshPtr gem;
    MeshPtr magnet;
    MaterialPtr gemMaterial;
    MaterialPtr magnetMaterial;
    ParticleEffect gemSparkle;
    ParticleEffect magnetSparkle;

    FloorLook(const ArenaContext& context, const ArenaLayout& layout)
        : inner(TileMaterial(context, LightingManager::kInner)),
          edge(TileMaterial(context, LightingManager::kEdge)),
          gem(FloorModels::Gem()),
          magnet(FloorModels::Magnet(layout.magnetColor, layout.magnetTipColor)),
          gemMaterial(FloorModels::PickupMaterial(layout.gemColor, layout.gemColor, "Gem")),
          magnetMaterial(FloorModels::PickupMaterial(glm::vec4(1.0f), layout.magnetColor, "Magnet")),
          gemSparkle(FloorModels::Sparkle(layout.gemColor)),
          magnetSparkle(FloorModels::Sparkle(layout.magnetColor)) {}
};

SphereCollider* AddTrigger(GameObject* object, float radius) {
    auto* volume = object->AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(radius);
    return volume;
}

// One tile: the solid slab bodies run on (its top at the tile's height), the
// contact volume on the tile object, the landing volume and the model below it.
void BuildTile(GameObject* parent, const ArenaLayout& layout, int column, int row, const FloorLook& look,
               TileFaces* faces) {
    const bool edge = layout.At(column, row) == ArenaLayout::Cell::Edge;
    GameObject* tile = GameObject::Create("Tile " + std::to_string(column) + "," + std::to_string(row), parent);
    tile->SetLayer(PhysicsLayers::kTiles);
    tile->SetPosition(layout.TilePosition(column, row));
    auto* slab = tile->AddComponent<BoxCollider>();
    slab->SetSize(glm::vec3(layout.spacing, kTileDepth, layout.spacing));
    slab->SetCenter(glm::vec3(0.0f, -0.5f * kTileDepth, 0.0f));
    AddTrigger(tile, kTileContactRadius)->SetCenter(glm::vec3(0.0f, -kTileContactDrop, 0.0f));

    GameObject* landing = GameObject::Create("Landing", tile);
    landing->SetLayer(PhysicsLayers::kTileJump);
    SphereCollider* jump = AddTrigger(landing, kTileJumpRadius);

    GameObject* model = GameObject::Create("Model", tile);
    auto* renderer = model->AddComponent<MeshRenderer>(faces->open, edge ? look.edge : look.inner);

    auto* block = tile->AddComponent<Block>();
    block->col_jump = jump;
    block->isEdge = edge;
    block->isActive = true;
    block->faces = faces;
    block->faceSlot = faces->Add(renderer, column, row);
}

// The floor's blocks of tiles that can draw as one: every block of 2 x 2, then of 4 x 4, whose
// cells all hold tiles.
void BuildPatches(GameObject* blocks, const ArenaLayout& layout, const FloorLook& look, TileFaces* faces) {
    faces->smallPatch = FloorModels::Patch(*faces->flush, TileFaces::kSmallPatch, layout.spacing);
    faces->distantSmallPatch = FloorModels::Patch(*faces->distant, TileFaces::kSmallPatch, layout.spacing);
    faces->bigPatch = FloorModels::Patch(*faces->flush, TileFaces::kBigPatch, layout.spacing);
    faces->distantBigPatch = FloorModels::Patch(*faces->distant, TileFaces::kBigPatch, layout.spacing);
    for (const int size : {TileFaces::kSmallPatch, TileFaces::kBigPatch}) {
        const MeshPtr& mesh = size == TileFaces::kBigPatch ? faces->bigPatch : faces->smallPatch;
        for (int row = 0; row + size <= layout.rows; row += size) {
            for (int column = 0; column + size <= layout.columns; column += size) {
                bool filled = true;
                for (int k = 0; k < size * size && filled; ++k) {
                    filled = layout.At(column + k % size, row + k / size) != ArenaLayout::Cell::Empty;
                }
                if (!filled) {
                    continue;
                }
                GameObject* patch = GameObject::Create(
                    "Patch " + std::to_string(size) + " " + std::to_string(column) + "," + std::to_string(row), blocks);
                patch->SetPosition(layout.TilePosition(column, row));
                faces->AddPatch(patch->AddComponent<MeshRenderer>(mesh, look.inner), column, row, size);
            }
        }
    }
}

void BuildTiles(GameObject* floor, const ArenaLayout& layout, const FloorLook& look) {
    GameObject* blocks = GameObject::Create("Blocks", floor);
    blocks->AddComponent<BlockManager>();
    auto* faces = blocks->AddComponent<TileFaces>();
    faces->flush = FloorModels::Tile(false);
    faces->open = FloorModels::Tile(true);
    faces->distant = FloorModels::DistantTile();
    faces->distantDetail = FloorModels::TileDetail();
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            if (layout.At(column, row) != ArenaLayout::Cell::Empty) {
                BuildTile(blocks, layout, column, row, look, faces);
            }
        }
    }
    BuildPatches(blocks, layout, look, faces);
}

// One gem or magnet over its tile: the contact volume that bodies and magnet
// fields enter, a second volume on a child that only the bots' sensors detect
// (its reports reach the child, not the pickup's handler), the model and its
// sparkle. The flight is off until a magnet field starts one.
void BuildPickup(GameObject* variant, const ArenaLayout& layout, const ArenaLayout::Item& item, int index,
                 const FloorLook& look) {
    const bool gem = item.kind == ArenaLayout::Pickup::Gem;
    GameObject* pickup = GameObject::Create((gem ? "Gem " : "Magnet ") + std::to_string(index), variant);
    pickup->SetLayer(PhysicsLayers::kPickups);
    const float height = gem ? layout.gemHeight : layout.magnetHeight;
    pickup->SetPosition(layout.TilePosition(item.column, item.row) + glm::vec3(0.0f, height, 0.0f));
    AddTrigger(pickup, kPickupContactRadius);

    GameObject* mark = GameObject::Create("Mark", pickup);
    mark->SetLayer(PhysicsLayers::kPickupMarks);
    AddTrigger(mark, kPickupMarkRadius);

    GameObject* model = GameObject::Create("Model", pickup);
    model->AddComponent<MeshRenderer>(gem ? look.gem : look.magnet, gem ? look.gemMaterial : look.magnetMaterial)
        ->SetCastsBlobShadow(true, 0.8f);
    GameObject* sparkle = GameObject::Create("Sparkle", pickup);
    sparkle->AddComponent<ParticleSystem>(gem ? look.gemSparkle : look.magnetSparkle);

    Component* behaviour = gem ? static_cast<Component*>(pickup->AddComponent<ItemLoot>())
                               : static_cast<Component*>(pickup->AddComponent<ItemMagnet>());
    behaviour->SetEnabled(false);
}

// The three layouts under one holder whose path component lists their magnets;
// the pickup-set manager comes after them, so every pickup has found its tile
// before the manager hides the layouts.
void BuildPickups(GameObject* floor, const ArenaLayout& layout, const FloorLook& look) {
    GameObject* items = GameObject::Create("Items", floor);
    items->AddComponent<NavigationPath>();
    std::vector<GameObject*> variants;
    for (const ArenaLayout::Variant& variant : layout.variants) {
        GameObject* holder = GameObject::Create("Variant " + variant.name, items);
        int index = 0;
        for (const ArenaLayout::Item& item : variant.items) {
            BuildPickup(holder, layout, item, index++, look);
        }
        variants.push_back(holder);
    }
    GameObject* manager = GameObject::Create("ItemsManager", floor);
    manager->AddComponent<ItemsManager>()->variants = variants;
}

}  // namespace

void FloorBuilder::Build(ArenaContext& context) {
    const ArenaLayout& layout = ArenaLayout::Game();
    context.floor = GameObject::Create("Floor");
    const FloorLook look(context, layout);
    BuildTiles(context.floor, layout, look);
    BuildPickups(context.floor, layout, look);
}

}  // namespace arena
