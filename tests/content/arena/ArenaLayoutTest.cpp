/*
 * Holds the arena's floor and pickups data, and the loader that reads them, to the rules a match
 * needs. The shipped files go through Load, and the built-in layout is written out as JSON text
 * and read back through FromText; both layouts then face the same checks in ExpectPlayable. The
 * failing cases start from valid files, spoil something and compare the loader's error text. The
 * last two tests watch a whole process, one by starting the program on a broken assets folder and
 * one by a death test, because the game's layout is read once per process.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/arena/ArenaLayout.h"
#include "platform/core/Assets.h"
#include "support/LogCapture.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

using nlohmann::json;
using test::TempDir;

// A file that cannot be opened reads as empty text, on which json::parse throws, so a wrong path
// fails the test instead of giving an empty document.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The stream is a temporary that closes at the end of the statement, so the text is fully written
// before a load on the next line. Old content is replaced, not added to.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string SourceFile(const char* relative) {
    return test::AssetsDir() + "/" + relative;
}

// What the loader cannot check and every match relies on: the border marked, bots' destinations
// in every quarter, gems enough to gather.
void ExpectPlayable(const ArenaLayout& layout) {
    int tiles = 0;
    for (ArenaLayout::Cell cell : layout.cells) {
        tiles += cell == ArenaLayout::Cell::Empty ? 0 : 1;
    }
    EXPECT_LE(tiles, 1300) << "the physics budget of a whole match";
    EXPECT_GE(layout.columns, 16);
    EXPECT_FLOAT_EQ(layout.spacing, 2.0f);
    EXPECT_FLOAT_EQ(layout.tileHeight, 2.0f);

    // A tile is an edge tile exactly when one of its eight neighbours is missing.
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < layout.columns; ++c) {
            if (layout.At(c, r) == ArenaLayout::Cell::Empty) {
                continue;
            }
            // The middle of the 3 by 3 block is the tile itself, already known not to be empty, so
            // it cannot set the flag. For a tile in column 0 or row 0 the loop asks for index -1,
            // so At has to answer for places outside the grid.
            bool open = false;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    open = open || layout.At(c + dc, r + dr) == ArenaLayout::Cell::Empty;
                }
            }
            EXPECT_EQ(layout.At(c, r) == ArenaLayout::Cell::Edge, open) << "column " << c << ", row " << r;
        }
    }

    ASSERT_EQ(layout.variants.size(), 3u);
    for (const auto& variant : layout.variants) {
        SCOPED_TRACE(variant.name);
        // Bots need destinations in every quarter of the arena, or they crowd one side.
        int quarters[4] = {0, 0, 0, 0};
        for (const auto& item : variant.items) {
            if (item.kind == ArenaLayout::Pickup::Magnet) {
                // Bit 0 is the half by column and bit 1 the half by row. Doubling the index avoids
                // halving the size: of 40 columns, 19 gives 38 and stays in the first half, 20
                // gives 40 and falls in the second. Column 20, row 5 of 40 rows is quarter 1.
                quarters[(item.column * 2 >= layout.columns ? 1 : 0) + (item.row * 2 >= layout.rows ? 2 : 0)]++;
            }
        }
        for (int q = 0; q < 4; ++q) {
            EXPECT_GE(quarters[q], 1) << "quarter " << q;
        }
        // Whatever is not a magnet counts as a gem: 23 items with 3 magnets leave 20 and just
        // pass.
        EXPECT_GE(variant.items.size() - static_cast<size_t>(variant.MagnetCount()), 20u) << "gems";
    }
    // The origin is a pair on the ground, so its y is the world's z; the world's y is the tile
    // height.
    EXPECT_EQ(layout.TilePosition(0, 0), glm::vec3(layout.origin.x, 2.0f, layout.origin.y));
    // Subtracting the first tile cancels the origin and leaves the step alone: one column is 2
    // along x, two rows are 4 along z.
    EXPECT_EQ(layout.TilePosition(1, 2) - layout.TilePosition(0, 0), glm::vec3(2.0f, 0.0f, 4.0f));
}

// The shipped arena is the one every match is played on: check what the loader cannot.
TEST(ArenaLayout, ShippedArenaLoadsWithBorderMarkedAndPickupsSpread) {
    ArenaLayout layout;
    std::string error;
    ASSERT_TRUE(ArenaLayout::Load(SourceFile(ArenaLayout::kFloorFile), SourceFile(ArenaLayout::kPickupsFile), layout,
                                  error))
        << error;
    ExpectPlayable(layout);
    EXPECT_NE(layout.variants[0].name, layout.variants[1].name);
}

// The stand-in floor keeps every rule a designer's file is held to.
TEST(ArenaLayout, TheBuiltInFloorPassesTheChecksOfAShippedOne) {
    const ArenaLayout builtIn = ArenaLayout::BuiltIn();
    json floor = {{"columns", builtIn.columns}, {"rows", builtIn.rows}, {"spacing", builtIn.spacing},
                  {"origin", {builtIn.origin.x, builtIn.origin.y}}, {"tiles", json::array()}};
    // The heights and colours here are fixed valid values, not the built-in layout's own, so this
    // test says nothing about those.
    json pickups = {{"gemHeight", 1.0}, {"magnetHeight", 1.0}, {"gemColor", "#48C6FF"}, {"magnetColor", "#F03A47"},
                    {"magnetTipColor", "#EEF2F8"}, {"variants", json::array()}};
    for (int r = 0; r < builtIn.rows; ++r) {
        std::string row;
        for (int c = 0; c < builtIn.columns; ++c) {
            const ArenaLayout::Cell cell = builtIn.At(c, r);
            row += cell == ArenaLayout::Cell::Inner ? 'T' : cell == ArenaLayout::Cell::Edge ? 'E' : '.';
        }
        floor["tiles"].push_back(row);
    }
    for (const ArenaLayout::Variant& variant : builtIn.variants) {
        // The map starts as all dots and the items are stamped on it, row first and then column,
        // as the file's list of strings is laid out.
        std::vector<std::string> map(static_cast<size_t>(builtIn.rows), std::string(static_cast<size_t>(builtIn.columns), '.'));
        for (const ArenaLayout::Item& item : variant.items) {
            map[static_cast<size_t>(item.row)][static_cast<size_t>(item.column)] =
                item.kind == ArenaLayout::Pickup::Magnet ? 'M' : 'g';
        }
        pickups["variants"].push_back({{"name", variant.name}, {"map", map}});
    }
    ArenaLayout read;
    std::string error;
    ASSERT_TRUE(ArenaLayout::FromText("floor", floor.dump(), "pickups", pickups.dump(), read, error)) << error;
    // Equal cells mean the edge marks survived the round trip too, so the checks below can run on
    // the built-in layout itself.
    EXPECT_EQ(read.cells, builtIn.cells);
    EXPECT_GE(builtIn.TileCount(), 250);
    ExpectPlayable(builtIn);
}

struct Breakage {
    const char* file;      // which of the two files is changed
    // A part of the message, searched for within the whole error.
    const char* field;     // what the message must name
    std::function<void(json&)> change;
};

// Each broken field is reported with its file and its place in the file, and nothing is loaded.
TEST(ArenaLayout, BrokenFieldIsNamedWithItsFile) {
    const json floor = ReadJson(SourceFile(ArenaLayout::kFloorFile));
    const json pickups = ReadJson(SourceFile(ArenaLayout::kPickupsFile));
    // Each case spoils one thing in otherwise valid files, so the error can be put down to it. The
    // texts carry the shipped arena's size: with a row erased, 39 are left where 40 are asked for.
    // A resized arena needs these numbers changed.
    const std::vector<Breakage> cases = {
        {"floor.json", "\"columns\": missing", [](json& j) { j.erase("columns"); }},
        {"floor.json", "\"rows\": must be a whole number", [](json& j) { j["rows"] = "24"; }},
        {"floor.json", "\"columns\": must be from 2 to 64", [](json& j) { j["columns"] = 500; }},
        {"floor.json", "\"spacing\": must be 2", [](json& j) { j["spacing"] = 3.0; }},
        {"floor.json", "\"origin\": must be [x, z]", [](json& j) { j["origin"] = json::array({2.0}); }},
        {"floor.json", "\"origin\": must be multiples of 2", [](json& j) { j["origin"] = json::array({3.0, 2.0}); }},
        {"floor.json", "\"tiles\": must be a list of 40 rows", [](json& j) { j["tiles"].erase(0); }},
        {"floor.json", "\"tiles[5]\": must have 40 characters",
         [](json& j) { j["tiles"][5] = j["tiles"][5].get<std::string>() + "T"; }},
        {"floor.json", "\"tiles[4][7]\": must be 'T'", [](json& j) {
             // The row is copied out as a string, changed and put back, since editing the copy
             // alone would leave the document as it was.
             std::string row = j["tiles"][4];
             row[7] = 'x';
             j["tiles"][4] = row;
         }},
        {"pickups.json", "\"gemHeight\": missing", [](json& j) { j.erase("gemHeight"); }},
        {"pickups.json", "\"magnetHeight\": must be from", [](json& j) { j["magnetHeight"] = 9.0; }},
        {"pickups.json", "\"gemColor\": must be a colour", [](json& j) { j["gemColor"] = "#12345G"; }},
        {"pickups.json", "\"variants\": must be a list of exactly 3", [](json& j) { j["variants"].erase(2); }},
        {"pickups.json", "\"variants[1].name\": missing", [](json& j) { j["variants"][1].erase("name"); }},
        {"pickups.json", "\"variants[2].map[3]\": must have 40 characters",
         [](json& j) { j["variants"][2]["map"][3] = "g"; }},
        {"pickups.json", "\"variants[0].map[0][0]\": a pickup must lie on a tile", [](json& j) {
             // This relies on the shipped floor having no tile in its first corner.
             std::string row = j["variants"][0]["map"][0];
             row[0] = 'g';
             j["variants"][0]["map"][0] = row;
         }},
        {"pickups.json", "\"variants[1].map\": needs at least one magnet", [](json& j) {
             // Magnets become gems rather than dots, so every pickup still lies where one was
             // allowed and the lack of magnets is the one rule broken. The loop takes references,
             // so the assignment at its end reaches the document.
             for (auto& row : j["variants"][1]["map"]) {
                 std::string text = row;
                 for (char& ch : text) {
                     ch = ch == 'M' ? 'g' : ch;
                 }
                 row = text;
             }
         }},
    };
    for (const Breakage& breakage : cases) {
        SCOPED_TRACE(breakage.field);
        TempDir dir;
        json f = floor;
        json p = pickups;
        // Both choices are named copies, so the change edits f or p in place and the next case
        // starts again from the unspoilt documents.
        breakage.change(std::string(breakage.file) == "floor.json" ? f : p);
        WriteText(dir.File("floor.json"), f.dump());
        WriteText(dir.File("pickups.json"), p.dump());
        ArenaLayout layout;
        std::string error;
        EXPECT_FALSE(ArenaLayout::Load(dir.File("floor.json"), dir.File("pickups.json"), layout, error));
        EXPECT_NE(error.find(dir.File(breakage.file)), std::string::npos) << error;
        EXPECT_NE(error.find(breakage.field), std::string::npos) << error;
        // Zero is what a fresh layout holds, so any other value would show a half-finished load.
        EXPECT_EQ(layout.columns, 0) << "a failed load leaves the target untouched";
    }
}

// Whatever sits in a file's place, the load returns (never throws, never waits) and names it.
TEST(ArenaLayout, UnreadableOrMalformedFileIsNamed) {
    TempDir dir;
    WriteText(dir.File("floor.json"), ReadJson(SourceFile(ArenaLayout::kFloorFile)).dump());
    WriteText(dir.File("bad.json"), "{\"gemHeight\": 1.0,");
    std::filesystem::create_directory(dir.File("folder.json"));
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the loader
    // has to look at what kind of file it is first or this test would hang.
    ASSERT_EQ(::mkfifo(dir.File("pipe.json").c_str(), 0644), 0);
    // In the first three cases both files are bad and the floor is the one expected in the
    // message, which fixes the order of reporting: floor first, then pickups.
    const struct {
        const char* floor;
        const char* pickups;
        const char* named;
        const char* problem;
    } cases[] = {
        {"missing.json", "bad.json", "missing.json", "is missing"},
        {"folder.json", "bad.json", "folder.json", "is a folder, not a file"},
        {"pipe.json", "bad.json", "pipe.json", "is a pipe, not a file"},
        {"floor.json", "folder.json", "folder.json", "is a folder, not a file"},
        {"floor.json", "bad.json", "bad.json", "is not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.floor) + " + " + c.pickups);
        ArenaLayout layout;
        std::string error;
        EXPECT_FALSE(ArenaLayout::Load(dir.File(c.floor), dir.File(c.pickups), layout, error));
        EXPECT_EQ(error, dir.File(c.named) + ": " + c.problem);
    }
}

// The program itself refuses to start on a broken layout and says what to fix.
TEST(ArenaLayout, ProgramStopsAtStartOnABrokenLayout) {
    ARENA_SKIP_WITHOUT_PROCESSES();
    TempDir assets;
    // The whole assets folder is copied so that the missing field is the single difference from a
    // normal start, and the shipped file is never touched.
    std::filesystem::copy(test::AssetsDir(), assets.Path(), std::filesystem::copy_options::recursive);
    json floor = ReadJson(assets.File(ArenaLayout::kFloorFile));
    floor.erase("rows");
    WriteText(assets.File(ArenaLayout::kFloorFile), floor.dump());

    TempDir data;
    ::setenv("ARENA_ASSETS", assets.Path().c_str(), 1);
    // The assets variable is set just for this run and cleared right after it, so later tests in
    // this process do not read the spoilt copy.
    const auto run = test::RunArena({"--headless", "--frames", "30", "--data-dir", data.Path()}, data.File("out"),
                                    data.File("err"));
    ::unsetenv("ARENA_ASSETS");
    EXPECT_EQ(run.exitCode, 3);
    std::ifstream err(data.File("err"));
    // The extra brackets round the first iterator matter: without them the line would declare a
    // function instead of reading the file.
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find(assets.File(ArenaLayout::kFloorFile) + ": field \"rows\": missing"), std::string::npos) << log;
}

// The launcher refuses a start on a layout it cannot read, so a scene asking for the game's
// layout after that is the program's own slip: debug and sanitizer builds stop there, a release
// build says so once and lays the plain round floor. The layout is read once per process, so
// the question is asked in a fresh one, over an assets folder without the arena's files.
TEST(ArenaLayoutDeathTest, AskingForTheGamesLayoutAfterAFailedReadIsTheProgramsSlip) {
    ARENA_SKIP_WITHOUT_PROCESSES();
#if GTEST_HAS_DEATH_TEST
    // The threadsafe style starts the test program anew for the death test instead of only forking
    // it, so a layout already read by an earlier test is not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string what = "ARENA LAYOUT asked for although it cannot be read";
    // The folder has to be set before the layout is first asked for, and it lives until the lambda
    // returns, so the read happens while it exists.
    const auto askWithoutFiles = [] {
        const TempDir assets;
        Assets::SetDir(assets.Path());
        return ArenaLayout::Game().TileCount();
    };
#ifdef NDEBUG
    // The child reports through its exit code: 0 only if the tile count equals the built-in
    // floor's and the error was logged exactly once. The layout is asked for before the log is
    // searched.
    EXPECT_EXIT(
        {
            const test::LogCapture log;
            const bool builtIn = askWithoutFiles() == ArenaLayout::BuiltIn().TileCount();
            std::exit(builtIn && log.Matching("PROGRAMMER ERROR " + what).size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#else
    // The text is matched as a pattern against what the dying process wrote to its error output.
    EXPECT_DEATH(askWithoutFiles(), what);
#endif
#endif  // GTEST_HAS_DEATH_TEST
}

}  // namespace
}  // namespace arena
