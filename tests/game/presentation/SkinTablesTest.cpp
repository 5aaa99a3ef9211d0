/*
 * Checks the skins from the file that describes their looks to the model on show in the menu. One
 * test walks SkinManager's parallel tables, one changes the selection and follows the models
 * between the menu target and their parking place, and one loads the looks from missing or damaged
 * files. The selection goes in through GameData's skin_selected, takes effect in UpdateMenuModel
 * and can be read back from menuSelection. The loading test needs no arena: it points the asset
 * directory elsewhere and calls SkinLook::Load itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "content/skins/SkinLooks.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/GameData.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshOnDemand.h"
#include "platform/render/MeshRenderer.h"
#include "game/presentation/PresentationArena.h"
#include "support/TempDir.h"

namespace arena::test {
namespace {

SkinManager* Skins() {
    return SkinManager::Instance();
}

TEST(SkinTables, EverySkinHasItsOwnModelTrailMenuModelAndColours) {
    PresentationArena arena;
    // The three tables are parallel, one index meaning the same skin in each. Their sizes are
    // asserted first because the loop below indexes them unchecked.
    ASSERT_EQ(Skins()->playerTemplates.size(), 25u);
    ASSERT_EQ(Skins()->playerMenuModels.size(), 25u);
    ASSERT_EQ(Skins()->Colors.size(), 25u);
    // A model is told apart by its vertex count and the size of its bounds, compared exactly. Two
    // skins that agree in all four values would collapse into one entry and leave the set short of
    // 25.
    std::set<std::tuple<int, float, float, float>> shapes;
    std::set<std::tuple<float, float, float>> colours;
    GameObject* stage = GameObject::Create("Stage");
    for (size_t skin = 0; skin < 25; ++skin) {
        const plColors& colors = Skins()->Colors[skin];
        EXPECT_GE(colors.gradients.size(), 2u) << "skin " << skin;
        colours.insert({colors.color.r, colors.color.g, colors.color.b});

        ASSERT_TRUE(Skins()->playerTemplates[skin].IsSet()) << "skin " << skin;
        GameObject* model = Skins()->playerTemplates[skin].Instantiate(stage);
        const MeshRenderer* renderer = model->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << "skin " << skin;
        const Mesh& mesh = *renderer->GetMesh();
        EXPECT_GT(mesh.TriangleCount(), 50) << "skin " << skin;
        EXPECT_LT(mesh.BoundsRadius(), 1.2f) << "skin " << skin << " fits its body";
        const glm::vec3 size = mesh.BoundsMax() - mesh.BoundsMin();
        shapes.insert({mesh.VertexCount(), size.x, size.y, size.z});
        const ParticleSystem* trail = model->GetComponentInChildren<ParticleSystem>(true);
        ASSERT_NE(trail, nullptr) << "skin " << skin << " has a trail";
        EXPECT_GT(trail->Effect().emission.rateOverDistance, 0.0f);

        const GameObject* menuModel = Skins()->playerMenuModels[skin];
        ASSERT_NE(menuModel, nullptr);
        const auto* onDemand = menuModel->GetComponent<MeshOnDemand>();
        ASSERT_TRUE(onDemand != nullptr && onDemand->supply != nullptr) << "skin " << skin;
        // The menu mesh is built through its supply here, because a parked menu model holds no
        // mesh to measure.
        EXPECT_GE(onDemand->supply->Make()->VertexCount(), mesh.VertexCount())
            << "the menu model, seen large, is never coarser";
    }
    EXPECT_EQ(shapes.size(), 25u) << "no two skins share a model";
    EXPECT_EQ(colours.size(), 25u) << "no two skins share a main colour";
}

TEST(SkinTables, TheMenuShowsTheSelectedSkinAndParksThePreviousOne) {
    PresentationArena arena;
    GameObject* target = Skins()->menuModelTarget;
    const auto at = [&](int skin) { return Skins()->playerMenuModels.at(static_cast<size_t>(skin)); };
    GameData::data()->skin_selected = 3;
    Skins()->UpdateMenuModel();
    // On the second call skin 3 is both the previous and the new selection. Treating it as the
    // previous one alone would park the model that should be on show.
    Skins()->UpdateMenuModel();
    EXPECT_EQ(at(3)->Parent(), target) << "showing twice keeps the same model";
    EXPECT_EQ(at(3)->LocalPosition(), glm::vec3(0.0f, 0.0f, 15.0f));
    EXPECT_TRUE(at(3)->ActiveInHierarchy());

    // Going from 3 to 7 has to undo everything showing did to 3: its parent, its offset of 15
    // along z, its active state and its mesh.
    GameData::data()->skin_selected = 7;
    Skins()->UpdateMenuModel();
    EXPECT_EQ(Skins()->menuSelection, 7);
    EXPECT_EQ(at(3)->Parent(), Skins()->MenuModels);
    EXPECT_EQ(at(3)->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(at(3)->ActiveInHierarchy()) << "parked models are hidden";
    EXPECT_EQ(at(3)->GetComponent<MeshRenderer>()->GetMesh(), nullptr) << "and hold no mesh";
    EXPECT_EQ(at(7)->Parent(), target);
    EXPECT_TRUE(at(7)->ActiveInHierarchy());

    // Only the growth of the log counts, since the launch may have written lines of its own. Index
    // 99 is past the 25 entries, so the menu falls back to skin 0 and still parks skin 7 like any
    // other previous model.
    const int lines = Log::LineCount();
    GameData::data()->skin_selected = 99;  // a profile naming a skin this build lacks
    Skins()->UpdateMenuModel();
    EXPECT_EQ(Log::LineCount(), lines + 1);
    EXPECT_EQ(Skins()->menuSelection, 0);
    EXPECT_EQ(at(0)->Parent(), target);
    EXPECT_EQ(at(7)->Parent(), Skins()->MenuModels);
}

TEST(SkinTables, ABrokenSkinFileStillGivesTwentyFiveDistinctLooksAndOneLogLine) {
    TempDir dir;
    // The asset directory is global state, so it is remembered here and put back after the loop
    // for the tests that follow.
    const std::string previous = Assets::Dir();
    const struct {
        const char* name;
        const char* text;
    } kFiles[] = {{"missing", nullptr},
                  {"not JSON", "{ skins: "},
                  {"a bad colour", R"({"skins": [{"name": "Ball", "color": "blue", "body": "#000000", "accent": "#000000",
                                    "detail": "#000000", "trail": "Dot", "gradients": [["#FFFFFF"], ["#FFFFFF"]]}]})"}};
    // Each case gets a directory of its own, so no file is left over from the case before. The
    // third text is valid JSON, but it lists one skin only and its colour is a word where the
    // other fields have hex values.
    for (const auto& f : kFiles) {
        Assets::SetDir(dir.Path() + "/" + f.name);
        if (f.text != nullptr) {
            std::filesystem::create_directories(dir.Path() + "/" + f.name + "/skins");
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the whole text is on disk before Load reads it.
            std::ofstream(dir.Path() + "/" + f.name + "/skins/skins.json") << f.text;
        }
        const int lines = Log::LineCount();
        const std::vector<SkinLook> looks = SkinLook::Load();
        EXPECT_EQ(Log::LineCount(), lines + 1) << f.name;
        ASSERT_EQ(looks.size(), 25u) << f.name;
        std::set<std::tuple<float, float, float>> colours;
        for (const SkinLook& look : looks) {
            EXPECT_GE(look.gradients.size(), 2u);
            colours.insert({look.color.r, look.color.g, look.color.b});
        }
        // Falling back to one default look for all skins would give the right number of looks but
        // fail here.
        EXPECT_EQ(colours.size(), 25u) << f.name;
    }
    Assets::SetDir(previous);
}

}  // namespace
}  // namespace arena::test
