#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

using test::TempDir;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every data file the game reads under assets/, as the README lists them: the arena's floor
// and pickups stop the program with exit code 3, every other file falls back to built-in
// values. A folder in a file's place must do the same, with one line naming the file.
TEST(DataFiles, AFolderInPlaceOfADataFileStopsOrFallsBackAsTheReadmeSays) {
    struct Case {
        const char* file;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"arena/floor.json", 3},         {"arena/pickups.json", 3},
        {"arena/spawns.json", 0},        {"arena/themes.json", 0},
        {"presentation/camera.json", 0}, {"presentation/scenery.json", 0},
        {"skins/skins.json", 0},         {"ui/menus.json", 0},
        {"ui/results.json", 0},          {"ui/screens.json", 0},
        {"i18n/en.json", 0},             {"i18n/de.json", 0},
    };
    struct Run {
        std::unique_ptr<TempDir> assets;
        std::unique_ptr<TempDir> data;
        pid_t pid = -1;
    };
    std::vector<Run> runs(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {  // all at once: each run is mostly start-up
        Run& run = runs[i];
        run.assets = std::make_unique<TempDir>();
        run.data = std::make_unique<TempDir>();
        std::filesystem::copy(test::AssetsDir(), run.assets->Path(),
                              std::filesystem::copy_options::recursive);
        const std::string target = run.assets->File(cases[i].file);
        std::filesystem::remove(target);
        std::filesystem::create_directories(target + "/inside");
        run.pid = test::StartArena(
            {"--headless", "--frames", "30", "--lang", "de", "--data-dir", run.data->Path()},
            run.data->File("out"), run.data->File("err"), {"ARENA_ASSETS=" + run.assets->Path()});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        const Run& run = runs[i];
        EXPECT_EQ(test::FinishArena(run.pid, run.data->File("out")).exitCode, cases[i].exitCode);
        const std::string log = ReadText(run.data->File("err"));
        const size_t named = log.find(std::string(cases[i].file) + ": is a folder, not a file");
        const size_t namedPlain = log.find(std::string(cases[i].file) + " is a folder, not a file");
        EXPECT_TRUE(named != std::string::npos || namedPlain != std::string::npos) << log;
    }
}

}  // namespace
}  // namespace arena
