/*
 * Tests the player's profile against a real data.dat in a temporary folder. A harness launch loads
 * the file into the live GameData, the menu frames after it fill in a missing name, and Save
 * writes the file again. The tests compare three views of the same data: the live profile, the
 * bytes on disk decoded by SaveFileFormat, and what a later launch on the same folder loads. Where
 * two launches share a folder, the first harness goes out of scope before the second is built.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/GameData.h"
#include "game/shell/SaveFileFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Xoshiro128.h"
#include "platform/storage/SafeFile.h"
#include "support/GameHarness.h"

namespace arena {
namespace {

using test::GameHarness;
using test::TempDir;

// A file that cannot be opened gives an empty vector, not an error, so callers that need content
// check the size or decode it.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation drops any earlier content, so the file holds exactly these bytes.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Uses EXPECT because a fatal ASSERT needs a void function. After a failed read the caller still
// gets a SaveData, and the reader's error text is in the test output.
SaveData Loaded(const std::string& path) {
    SaveData saved;
    std::string error;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_TRUE(SaveFileFormat::Read(bytes.data(), bytes.size(), saved, error)) << error;
    return saved;
}

// "Player" is six characters, so a length of 7 to 10 leaves one to four for the number. "Player42"
// passes; "Player" and "Player042" fail. The length test comes first because name[6] and the
// number both rely on it.
bool IsDefaultName(const std::string& name) {
    if (name.rfind("Player", 0) != 0 || name.size() < 7 || name.size() > 10 || name[6] == '0') {
        return false;
    }
    const int number = std::stoi(name.substr(6));
    return number >= 1 && number <= 9999;
}

TEST(Profile, FirstLaunchGivesADefaultNameSavedByTheMenuAndKeptOnTheNextLaunch) {
    TempDir dir;
    // Declared outside the block so that it outlives the first game and can be compared with the
    // second.
    std::string first;
    {
        GameHarness game(11, dir.Path());
        game.Launch();
        // The name is still empty straight after Launch; these frames bring up the menu, which
        // sets and saves it.
        game.Frames(3);
        first = GameData::data()->player_name;
    }
    EXPECT_TRUE(IsDefaultName(first)) << first;
    EXPECT_EQ(Loaded(dir.File("data.dat")).player_name, first);
    {
        // A different seed, so that an equal name points to the saved file and not to a repeated
        // draw.
        GameHarness game(12, dir.Path());
        game.Launch();
        game.Frames(3);
        EXPECT_EQ(GameData::data()->player_name, first);
    }
}

TEST(Profile, AClearedNameIsSavedEmptyAndReplacedAtTheNextLaunch) {
    TempDir dir;
    {
        GameHarness game(1, dir.Path());
        game.Launch();
        game.Frames(3);
        GameData::data()->player_name.clear();
        ASSERT_TRUE(GameData::data()->Save());
    }
    // Save stores the empty name as it is; the default is put in only by the next launch's menu
    // frames.
    EXPECT_EQ(Loaded(dir.File("data.dat")).player_name, "");
    GameHarness game(2, dir.Path());
    game.Launch();
    game.Frames(3);
    EXPECT_TRUE(IsDefaultName(GameData::data()->player_name));
}

TEST(Profile, EveryFieldRoundTripsAndAShorterNameLeavesNoTrace) {
    GameHarness game;
    game.Launch();
    GameData* p = GameData::data();
    p->player_name = "A much longer name than the next one";
    ASSERT_TRUE(p->Save());
    // Size with the long name, the baseline that the file with the short name must fall below.
    const auto longSize = ReadBytes(GameData::SavePath()).size();
    p->rank = 4995;
    // In UTF-8 this is four bytes for three characters, so a mix-up of byte and character counts
    // would show.
    p->player_name = "Zoë";
    p->skin_selected = 24;
    p->best_score = 1234;
    p->stat_gems = 250;
    p->stat_magnets = 7;
    p->stat_blocks = 25000;
    p->stat_king = 3;
    p->stat_days = 14;
    p->stat_rankId = 18;
    p->skinUnlock.assign(20, false);
    // The first and last of the twenty skins, to catch a list that loses an entry at either end.
    p->skinUnlock[0] = p->skinUnlock[19] = true;
    // Taken before the wipe, so that the final comparison fails if Load does nothing.
    const SaveData expected = p->ToSaveData();
    ASSERT_TRUE(p->Save());
    EXPECT_LT(ReadBytes(GameData::SavePath()).size(), longSize);

    p->FromSaveData(SaveData());  // wipe the live copy, then read it back
    p->Load();
    EXPECT_EQ(p->ToSaveData(), expected);
}

TEST(Profile, ASecondProfileRemovesItselfWithoutReloading) {
    GameHarness game;
    game.Launch();
    GameData* live = GameData::data();
    // File and memory are made to differ: a reload by the second profile would bring "Keeper" back
    // over the unsaved name.
    live->player_name = "Keeper";
    live->Save();
    live->player_name = "Changed in memory";
    GameObject* second = GameObject::Create("GameData copy");
    second->AddComponent<GameData>();
    // The extra object is gone only after a frame has run, so the search for it must wait.
    game.Frames(1);
    EXPECT_EQ(GameData::data(), live);
    EXPECT_EQ(live->player_name, "Changed in memory");
    EXPECT_EQ(game.rt.Find("GameData copy"), nullptr);
}

TEST(Profile, UnreadableFilesLeaveTheFreshProfile) {
    const std::vector<uint8_t> fixture = ReadBytes(std::string(ARENA_TEST_FIXTURES) + "/savedata/savedata_vector.bin");
    // Pins the length because the cases below cut the file at byte 200 and patch byte 0x5d, which
    // only damage it as intended if it is the expected one.
    ASSERT_EQ(fixture.size(), 336u);
    std::vector<uint8_t> foreign = fixture;
    foreign[0x5d] = 'X';  // class name "XaveData"
    std::vector<uint8_t> random(300);
    // A fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
    Xoshiro128 noise(99);
    for (auto& b : random) {
        b = static_cast<uint8_t>(noise.Next());
    }
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(fixture.begin(), fixture.begin() + 200)},
        {"no message end", std::vector<uint8_t>(fixture.begin(), fixture.end() - 1)},
        {"foreign class", foreign},
        {"random bytes", random},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        TempDir dir;
        WriteBytes(dir.File("data.dat"), bytes);
        GameHarness game(1, dir.Path());
        // No frames follow the launch: the menu would replace the empty name that is checked
        // below.
        game.Launch();
        GameData* p = GameData::data();
        EXPECT_EQ(p->rank, 0);
        EXPECT_EQ(p->best_score, 0);
        EXPECT_EQ(p->player_name, "");
        EXPECT_EQ(p->skinUnlock, std::vector<bool>(20, false));
    }
}

// A folder where the profile belongs blocks every save; the player hears of it at start-up.
TEST(Profile, AFolderInPlaceOfTheSaveFileIsReportedAtLoad) {
    TempDir dir;
    TempDir logs;
    // Creating the inner folder also creates data.dat as a folder, and one that is not empty.
    std::filesystem::create_directories(dir.File("data.dat") + "/inside");
    // Set before the launch, because the message is written while the profile loads.
    Log::SetFile(logs.File("arena.log"));
    GameHarness game(1, dir.Path());
    game.Launch();
    Log::SetFile("");
    EXPECT_EQ(GameData::data()->rank, 0);
    const std::vector<uint8_t> log = ReadBytes(logs.File("arena.log"));
    EXPECT_NE(std::string(log.begin(), log.end()).find(dir.File("data.dat") + " is a folder, not a file"),
              std::string::npos);
}

TEST(Profile, TheFixtureLoadsIntoTheProfile) {
    TempDir dir;
    std::filesystem::copy_file(std::string(ARENA_TEST_FIXTURES) + "/savedata/savedata_vector.bin",
                               dir.File("data.dat"));
    GameHarness game(1, dir.Path());
    game.Launch();
    const GameData* p = GameData::data();
    EXPECT_EQ(p->player_name, "Player42");
    EXPECT_EQ(p->rank, 3);
    EXPECT_EQ(p->best_score, 12345);
    EXPECT_EQ(p->stat_rankId, 0);  // the file's -1 is below the ladder
    // Neighbouring skins with different states, so a list shifted by one place either way would
    // fail.
    EXPECT_TRUE(p->skinUnlock[5]);
    EXPECT_FALSE(p->skinUnlock[6]);
}

TEST(Profile, AFailingWriteKeepsTheOldFileAndTheLiveProfile) {
    GameHarness game;
    game.Launch();
    GameData* p = GameData::data();
    p->player_name = "Saved";
    ASSERT_TRUE(p->Save());
    const std::vector<uint8_t> before = ReadBytes(GameData::SavePath());
    // A folder where the temporary file must go blocks the write, even for root.
    std::filesystem::create_directory(SafeFile::TempPath(GameData::SavePath()));
    // With something inside, the blocking folder cannot be cleared by a plain remove, which
    // deletes only empty ones.
    std::filesystem::create_directory(SafeFile::TempPath(GameData::SavePath()) + "/x");
    p->player_name = "Not saved";
    EXPECT_FALSE(p->Save());
    // The failed save must change neither side: the file keeps "Saved" byte for byte, and memory
    // keeps the newer name for a later attempt.
    EXPECT_EQ(ReadBytes(GameData::SavePath()), before);
    EXPECT_EQ(p->player_name, "Not saved");
}

}  // namespace
}  // namespace arena
