/*
 * Loads spawn files against the real arena floor and checks what SpawnLayout::Load leaves behind,
 * both when it succeeds and when it fails. The shipped file must load. Each broken or unreadable
 * one must return false, say what is wrong, and still hand back usable spawns. Both tests share
 * one floor and send their results through the same check for distinct tiles on that floor.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "content/arena/ArenaLayout.h"
#include "content/arena/SpawnLayout.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

std::string SourceFile(const char* relative) {
    return test::AssetsDir() + "/" + relative;
}

// Loaded on the first call and kept for the whole run. The result of Load is not looked at here,
// so the first test asserts a tile count above zero before it relies on the floor.
const ArenaLayout& Floor() {
    static const ArenaLayout floor = [] {
        ArenaLayout layout;
        std::string error;
        ArenaLayout::Load(SourceFile(ArenaLayout::kFloorFile), SourceFile(ArenaLayout::kPickupsFile), layout, error);
        return layout;
    }();
    return floor;
}

// A set drops repeats, so equal sizes prove that no tile is used twice: seven spawns with [12, 12]
// listed twice would leave six in the set.
void ExpectDistinctTiles(const SpawnLayout& spawns) {
    std::set<std::pair<int, int>> seen;
    for (const SpawnLayout::Tile& t : spawns.spawns) {
        EXPECT_NE(Floor().At(t.column, t.row), ArenaLayout::Cell::Empty) << t.column << "," << t.row;
        seen.insert({t.column, t.row});
    }
    EXPECT_EQ(seen.size(), spawns.spawns.size());
    EXPECT_GE(spawns.spawns.size(), static_cast<size_t>(SpawnLayout::kMinSpawns));
}

TEST(SpawnLayout, ShippedFilePutsEverySpawnOnItsOwnTileAndTheVolumeUnderTheFloor) {
    ASSERT_GT(Floor().TileCount(), 0);
    SpawnLayout spawns;
    std::string error;
    ASSERT_TRUE(SpawnLayout::Load(SourceFile(SpawnLayout::kFile), Floor(), spawns, error)) << error;
    ExpectDistinctTiles(spawns);
    EXPECT_EQ(Floor().At(spawns.spawns[0].column, spawns.spawns[0].row), ArenaLayout::Cell::Inner)
        << "every fallen body comes back at the first point: not on the border";
    // Below the tiles' bottoms (1 down): a standing body never reaches it.
    EXPECT_GT(spawns.depth, 1.0f);
}

TEST(SpawnLayout, BrokenFileNamesTheFieldAndFallsBackToSpawnsSpreadOverTheFloor) {
    // Each text is paired with a piece its error must contain. Six points are one short of seven,
    // and a repeated [12, 12] is blamed on its second place, spawns[6], not on spawns[1].
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"not json", "is not valid JSON"},
        {R"({"killVolume": {"depth": 2, "thickness": 4, "margin": 10}})", "\"spawns\""},
        {R"({"spawns": [[11, 11], [12, 12], [13, 13], [14, 14], [15, 15], [16, 16]],
             "killVolume": {"depth": 2, "thickness": 4, "margin": 10}})", "at least 7"},
        {R"({"spawns": [[0, 0], [12, 12], [13, 13], [14, 14], [15, 15], [16, 16], [17, 17]],
             "killVolume": {"depth": 2, "thickness": 4, "margin": 10}})", "spawns[0]"},
        {R"({"spawns": [[11, 11], [12, 12], [13, 13], [14, 14], [15, 15], [16, 16], [12, 12]],
             "killVolume": {"depth": 2, "thickness": 4, "margin": 10}})", "spawns[6]"},
        {R"({"spawns": [[11, 11], [12, 12], [13, 13], [14, 14], [15, 15], [16, 16], [17, "x"]],
             "killVolume": {"depth": 2, "thickness": 4, "margin": 10}})", "spawns[6]"},
        {R"({"spawns": [[11, 11], [12, 12], [13, 13], [14, 14], [15, 15], [16, 16], [17, 17]],
             "killVolume": {"depth": 0.5, "thickness": 4, "margin": 10}})", "killVolume.depth"},
    };
    test::TempDir dir;
    const std::string path = dir.Path() + "/spawns.json";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the path.
        std::ofstream(path, std::ios::trunc) << c.text;
        SpawnLayout spawns;
        std::string error;
        EXPECT_FALSE(SpawnLayout::Load(path, Floor(), spawns, error)) << c.text;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        ExpectDistinctTiles(spawns);
    }
    // A folder with a file's name exists but cannot be read as one, so it needs a different
    // message from none.json, which is never created.
    std::filesystem::create_directory(dir.Path() + "/folder.json");
    for (const auto& [name, problem] : {std::pair{"none.json", "is missing"},
                                        std::pair{"folder.json", "is a folder, not a file"}}) {
        SpawnLayout unreadable;
        std::string error;
        EXPECT_FALSE(SpawnLayout::Load(dir.Path() + "/" + name, Floor(), unreadable, error));
        EXPECT_EQ(error, dir.Path() + "/" + name + ": " + problem);
        ExpectDistinctTiles(unreadable);
    }
}

}  // namespace
}  // namespace arena
