#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/shell/GameData.h"
#include "game/shell/ProfileStore.h"
#include "support/GameHarness.h"
#include "support/ProfileSession.h"

extern char** environ;

namespace arena {
namespace test {

namespace {

std::string NameOf(int32_t generation) {
    std::string name = "g";
    name += std::to_string(generation);
    return name;
}

// Every field the session writes follows from one generation number, so a profile
// mixed from two saves shows up as well as an old one.
void StampGeneration(GameData& profile, int32_t generation) {
    profile.rank = generation;
    profile.best_score = generation;
    profile.stat_gems = generation;
    profile.player_name = NameOf(generation);
}

bool HoldsOneGeneration(const SaveData& saved) {
    return saved.best_score == saved.rank && saved.stat_gems == saved.rank &&
           saved.player_name == NameOf(saved.rank);
}

void Journal(int fd, char what, int32_t generation) {
    std::string line(1, what);
    line += ' ';
    line += std::to_string(generation);
    line += '\n';
    // One small write to an O_APPEND file: a kill cannot leave half of it.
    if (::write(fd, line.data(), line.size()) < 0) {
        std::_Exit(3);
    }
}

}  // namespace

int RunProfileSession(const char* dir) {
    const int journal = ::open((std::string(dir) + "/journal").c_str(),
                               O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (journal < 0) {
        return 2;
    }
    GameHarness game(1, dir);
    game.Launch();
    game.Frames(3);  // the main menu shows and saves what was loaded
    GameData& profile = *GameData::data();
    for (int32_t generation = profile.rank + 1; generation < profile.rank + 100000; ++generation) {
        StampGeneration(profile, generation);
        Journal(journal, 'B', generation);
        MainMenu::Instance()->Show();  // saves, as every return to the menu does
        Journal(journal, 'E', generation);
        game.Frames(1);
    }
    return 0;
}

namespace {

namespace fs = std::filesystem;

struct TrialFigures {
    int trials = 0;
    int kills = 0;             // children that really died of the SIGKILL
    int killsDuringWrite = 0;  // the journal's last line was the start of a save
    int losses = 0;            // read-backs older than the last save that had landed
    int fromBackup = 0;        // read-backs that needed the backup generation
    std::string firstLoss;
};

std::string SelfPath() {
    return fs::read_symlink("/proc/self/exe").string();
}

pid_t StartSession(const std::string& dir) {
    std::string program = SelfPath();
    std::string flag = "--profile-session";
    std::string folder = dir;
    char* argv[] = {program.data(), flag.data(), folder.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The journal's last save that ended, and whether a save had started after it.
void ReadJournal(const std::string& path, int32_t& lastEnded, bool& midWrite) {
    std::ifstream in(path);
    char what = 0;
    int32_t generation = 0;
    midWrite = false;
    while (in >> what >> generation) {
        if (what == 'E') {
            lastEnded = std::max(lastEnded, generation);
            midWrite = false;
        } else {
            midWrite = true;
        }
    }
}

// One data folder, trials one after another: each session starts from whatever the
// kill of the one before left behind.
void RunTrials(int count, uint32_t seed, TrialFigures& figures) {
    TempDir dir;
    std::mt19937 random(seed);
    // Wide enough to land before, during and after the launch.
    // Every other kill waits for the saves to begin and then falls among them.
    std::uniform_int_distribution<int> killAfterMicros(0, 250000);
    std::uniform_int_distribution<int> killAmongSavesMicros(0, 30000);
    // A returning player: generation 0 is on disk before the first session starts.
    SaveData first;
    first.player_name = NameOf(0);
    if (!ProfileStore::Save(dir.File("data.dat"), first)) {
        figures.firstLoss = "cannot write the first profile";
        figures.losses++;
        return;
    }
    int32_t landed = 0;  // the newest generation known to have been saved
    for (int trial = 0; trial < count; ++trial) {
        const std::string journal = dir.File("journal");
        fs::remove(journal);
        const pid_t child = StartSession(dir.Path());
        if (child < 0) {
            figures.firstLoss = "cannot start the session";
            figures.losses++;
            return;
        }
        if (trial % 2 == 1) {
            // Among the saves: once the session has started saving, within a few of them.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::error_code ec;
            while (std::chrono::steady_clock::now() < giveUp &&
                   (!fs::exists(journal, ec) || fs::file_size(journal, ec) == 0)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(killAmongSavesMicros(random)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int n = 0; n < 4; ++n) {  // the harness folder the killed session could not remove
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() /
                               ("arena-test-" + std::to_string(child) + "-" + std::to_string(n)),
                           ignored);
        }
        figures.trials++;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            figures.kills++;
        }
        bool midWrite = false;
        ReadJournal(journal, landed, midWrite);
        figures.killsDuringWrite += midWrite ? 1 : 0;

        SaveData saved;
        const ProfileStore::LoadResult read = ProfileStore::Load(dir.File("data.dat"), saved);
        figures.fromBackup += read.source == ProfileStore::Source::Backup ? 1 : 0;
        const bool found = read.source != ProfileStore::Source::Fresh && !read.saveBlocked;
        if (!found || saved.rank < landed || !HoldsOneGeneration(saved)) {
            figures.losses++;
            if (figures.firstLoss.empty()) {
                figures.firstLoss =
                    "trial " + std::to_string(trial) + ": saved " + std::to_string(landed) +
                    ", read back " +
                    (found ? std::to_string(saved.rank) + " (" + saved.player_name + ")"
                           : std::string("nothing"));
            }
        }
        landed = std::max(landed, found ? saved.rank : landed);
    }
}

// SIGKILL at random moments of a session that launches the game and saves through the
// main menu; after every kill a read-back must find the last landed save or a newer one.
TEST(ProfileKill, EveryKillLeavesTheLastSavedProfileOrANewerOne) {
    constexpr int kFolders = 8;
#if defined(__SANITIZE_ADDRESS__)
    // Each session costs about a second under the sanitizers: that pass looks for memory
    // errors on these paths, the ordinary build makes the 240 kills.
    constexpr int kTrialsPerFolder = 4;
#else
    constexpr int kTrialsPerFolder = 30;
    static_assert(kFolders * kTrialsPerFolder >= 200);
#endif
    std::vector<TrialFigures> figures(kFolders);
    std::vector<std::thread> workers;
    for (int f = 0; f < kFolders; ++f) {
        workers.emplace_back(RunTrials, kTrialsPerFolder, 1000u + static_cast<uint32_t>(f),
                             std::ref(figures[static_cast<size_t>(f)]));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    TrialFigures total;
    for (const TrialFigures& f : figures) {
        total.trials += f.trials;
        total.kills += f.kills;
        total.killsDuringWrite += f.killsDuringWrite;
        total.losses += f.losses;
        total.fromBackup += f.fromBackup;
        if (total.firstLoss.empty()) {
            total.firstLoss = f.firstLoss;
        }
    }
    std::printf(
        "kill test: %d trials, %d SIGKILLs, %d during a save, %d read from the backup, "
        "%d losses\n",
        total.trials, total.kills, total.killsDuringWrite, total.fromBackup, total.losses);
    RecordProperty("trials", total.trials);
    RecordProperty("kills_during_write", total.killsDuringWrite);
    EXPECT_EQ(total.trials, kFolders * kTrialsPerFolder);
    EXPECT_EQ(total.kills, total.trials);
#if !defined(__SANITIZE_ADDRESS__)  // its 32 trials may all miss a save
    EXPECT_GT(total.killsDuringWrite, 0)
        << "no kill landed in a save: the moments are not random enough";
#endif
    EXPECT_EQ(total.losses, 0) << total.firstLoss;
}

}  // namespace
}  // namespace test
}  // namespace arena
