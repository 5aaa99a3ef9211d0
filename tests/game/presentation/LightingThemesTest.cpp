/*
 * Checks how a colour theme is drawn and applied, and how scenery copies are placed and merged.
 * The first theme tests build a small LightingManager by hand and steer its draw through the
 * random seed; the later one uses the full arena, where tiles share the manager's materials. The
 * scenery tests do the same for ObjectInstance: first a hand-made tree of markers whose copies are
 * counted by name, then the arena's own scenery, where merging is measured.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/arena/Block.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/LightingManager.h"
#include "game/presentation/ObjectInstance.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "game/presentation/PresentationArena.h"

namespace arena::test {
namespace {

// A seed whose first draw in [0, n) is value: lets a test choose what the theme draw rolls.
uint32_t SeedDrawing(int value, int n) {
    // The value must lie in [0, n), or the search never ends. The generator is left one draw past
    // the seed, so callers must call InitState with the result before the draw they want to steer.
    for (uint32_t seed = 1;; ++seed) {
        Random::InitState(seed);
        if (Random::Range(0, n) == value) {
            return seed;
        }
    }
}

glm::vec4 Grey(float v) {
    return glm::vec4(v, v, v, 1.0f);
}

// Theme i gets main grey 0.1 * (i + 1) and edge grey 0.5 + 0.1 * i. Up to four themes, mains run
// from 0.1 to 0.4 and edges from 0.5 to 0.8, so no main colour equals an edge colour and a mix-up
// of the two shows in the tests.
LightingManager* MakeLighting(int themes, int first) {
    GameObject* object = GameObject::Create("Lighting");
    Runtime::Current()->BeginBuild();
    auto* lighting = object->AddComponent<LightingManager>();
    for (int i = 0; i < themes; ++i) {
        lighting->MainColor.push_back(Grey(0.1f * static_cast<float>(i + 1)));
        lighting->MainEdgeColor.push_back(Grey(0.5f + 0.1f * static_cast<float>(i)));
        lighting->BackgroundColor.push_back(glm::vec4(0.0f, 0.0f, 0.1f * static_cast<float>(i + 1), 1.0f));
    }
    for (int i = 0; i < 4; ++i) {
        lighting->materials.push_back(std::make_shared<Material>(ShaderKind::VerticalGradient));
    }
    // Set before EndBuild, like the lists, so that whatever runs at the end of the build finds the
    // themes complete and the first one chosen.
    lighting->lightType = first;
    Runtime::Current()->EndBuild(object);
    return lighting;
}

TEST(LightingThemes, TheDrawSkipsThePreviousThemeAndAppliesTheNewOne) {
    Runtime rt;
    LightingManager* lighting = MakeLighting(4, 0);
    const struct {
        int roll;
        int expected;
    } kCases[] = {{3, 0}, {1, 1}, {0, 0}};
    // The previous theme is 3 in each case. Rolling 3 would repeat it, so the draw must end on 0
    // instead; rolls 1 and 0 differ from it and stand as they are.
    for (const auto& c : kCases) {
        const uint32_t seed = SeedDrawing(c.roll, 4);
        // The draw before has changed lightType, so it is put back to 3 for each case.
        lighting->lightType = 3;
        Random::InitState(seed);
        lighting->RandomLighting();
        EXPECT_EQ(lighting->previousLightType, 3);
        EXPECT_EQ(lighting->lightType, c.expected) << "roll " << c.roll;
        const auto t = static_cast<size_t>(c.expected);
        EXPECT_EQ(Shader::GetGlobalColor("_BottomColor"), lighting->BackgroundColor[t]);
        EXPECT_EQ(lighting->materials[0]->GetColor("_UpColor"), lighting->MainColor[t]);
        EXPECT_EQ(lighting->materials[1]->GetColor("_UpColor"), lighting->MainEdgeColor[t]);
        EXPECT_FALSE(lighting->materials[2]->HasColor("_UpColor")) << "touched tiles keep their own look";
    }
}

// The only theme is also the previous one, so the rule against repeats must give way here and the
// index must stay at 0.
TEST(LightingThemes, WithOneThemeEveryDrawGivesIt) {
    Runtime rt;
    LightingManager* lighting = MakeLighting(1, 0);
    for (int draw = 0; draw < 5; ++draw) {
        lighting->RandomLighting();
        EXPECT_EQ(lighting->lightType, 0);
        EXPECT_EQ(lighting->materials[0]->GetColor("_UpColor"), lighting->MainColor[0]);
    }
}

// On the arena every ready tile shares the two themed materials, so one draw recolours the floor,
// and returning to the menu always changes the theme.
TEST(LightingThemes, TheArenaFloorWearsTheThemeAndTheMenuResetChangesIt) {
    PresentationArena arena;
    LightingManager* lighting = LightingManager::Instance();
    // With a single theme the reset could not change it, and the check on each round below would
    // have to fail.
    ASSERT_GE(lighting->MainColor.size(), 2u);
    int inner = 0;
    int edge = 0;
    for (MeshRenderer* renderer : MeshRenderer::Live()) {
        // A tile's mesh sits on a child of the object holding the Block, so the tile is looked up
        // on the parent. Renderers without such a parent are not floor and are passed over.
        const Block* tile = renderer->Owner()->Parent() != nullptr ? renderer->Owner()->Parent()->GetComponent<Block>() : nullptr;
        if (tile == nullptr) {
            continue;
        }
        EXPECT_EQ(renderer->GetMaterial(), lighting->materials[tile->isEdge ? 1 : 0]);
        (tile->isEdge ? edge : inner)++;
    }
    // These counts prove that the loop really met tiles of both kinds; with none found, the
    // material check would pass without having run.
    EXPECT_GT(inner, 100);
    EXPECT_GT(edge, 10);
    // The theme is drawn at random, so one reset could differ from the last by luck; six in a row
    // make a repeat more likely to show.
    for (int round = 0; round < 6; ++round) {
        const int before = lighting->lightType;
        MainMenu::Instance()->Reset();
        EXPECT_NE(lighting->lightType, before);
        const auto t = static_cast<size_t>(lighting->lightType);
        EXPECT_EQ(lighting->materials[0]->GetColor("_UpColor"), lighting->MainColor[t]);
        EXPECT_EQ(CameraManager::Instance()->MainCamera->BackgroundColor(), lighting->BackgroundColor[t]);
    }
}

// Counts the object itself as well as everything below it. It goes by the name "Piece", which must
// stay the same as the name PieceTemplate gives its objects.
int CopiesBelow(const GameObject* object) {
    int copies = object->Name() == "Piece" ? 1 : 0;
    for (int i = 0; i < object->ChildCount(); ++i) {
        copies += CopiesBelow(object->Child(i));
    }
    return copies;
}

Prefab PieceTemplate() {
    return Prefab("Piece", [](GameObject* parent) { return GameObject::Create("Piece", parent); });
}

TEST(Scenery, MarkersAtAnyDepthGetOneCopyEachAndAnEmptyHolderOne) {
    Runtime rt;
    const struct {
        bool isEmpty;
        int copies;
    } kCases[] = {{false, 4}, {true, 1}};
    // The tree is the same in both cases: A, B and C under the holder and A1 under A. trans
    // therefore has five entries, the holder first, and the four others get a copy each. With
    // isEmpty set, one copy is expected despite the markers.
    for (const auto& c : kCases) {
        rt.BeginBuild();
        GameObject* holder = GameObject::Create("Holder");
        GameObject* a = GameObject::Create("A", holder);
        GameObject::Create("B", holder);
        GameObject::Create("C", holder);
        GameObject::Create("A1", a);
        auto* copies = holder->AddComponent<ObjectInstance>();
        copies->sceneryTemplate = PieceTemplate();
        copies->isEmpty = c.isEmpty;
        rt.EndBuild(holder);
        EXPECT_EQ(CopiesBelow(holder), c.copies) << (c.isEmpty ? "empty" : "markers");
        if (!c.isEmpty) {
            EXPECT_EQ(copies->trans.size(), 5u);
            EXPECT_EQ(copies->trans.front(), holder);
            // A, B and C are the three children; a copy on the holder would make it four.
            EXPECT_EQ(holder->ChildCount(), 3) << "the holder itself gets no copy";
        }
    }
}

TEST(Scenery, TheArenaSceneryIsMergedIntoFewBatches) {
    PresentationArena arena;
    GameObject* scenery = arena.game.rt.Find("Presentation/Scenery");
    ASSERT_NE(scenery, nullptr);
    std::vector<MeshRenderer*> renderers;
    scenery->GetComponentsInChildren(renderers);
    int merged = 0;
    int drawn = 0;
    // Merged renderers are still found in the tree, so the length of the list says nothing about
    // drawing cost. The two counts separate what was merged from what still draws.
    for (const MeshRenderer* r : renderers) {
        merged += r->MergedAway() ? 1 : 0;
        drawn += r->WillDraw() ? 1 : 0;
    }
    EXPECT_GT(merged, 20) << "islands, crystals and clouds are copied onto their markers";
    EXPECT_LE(drawn, 2);
}

}  // namespace
}  // namespace arena::test
