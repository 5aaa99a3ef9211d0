/*
 * Plants real files in temporary folders, launches the game on them and checks what the profile,
 * the log, the notice banner and the files hold afterwards. A file has to be in place before the
 * harness launches, because launching loads the profile; a few frames later the main menu shows
 * and saves, which also brings the backup up to date. A log capture is therefore created before
 * the harness wherever the load's own message is checked. The live profile is shared through
 * GameData::data(), so tests change it there and read the files back separately.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/shell/GameData.h"
#include "game/shell/NoticeBanner.h"
#include "game/shell/ProfileStore.h"
#include "game/shell/SaveFileFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Notices.h"
#include "platform/core/Xoshiro128.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::GameHarness;
using test::LogCapture;
using test::TempDir;

// A missing file gives an empty vector rather than an error, so callers compare contents and need
// no separate check that the file opened.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream-buffer iterators take every byte as it is; formatted reading would skip bytes
    // that look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so nothing of a longer earlier content remains. The stream closes on
// return, before the game opens the same path.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes Fixture() {
    return ReadBytes(std::string(ARENA_TEST_FIXTURES) + "/savedata/savedata_vector.bin");
}

// The name a save file holds, or "<unreadable>".
std::string NameIn(const std::string& path) {
    // Goes through the game's own reader, so a file with the right name somewhere in its bytes but
    // a broken format still counts as unreadable.
    const Bytes bytes = ReadBytes(path);
    SaveData saved;
    std::string error;
    return SaveFileFormat::Read(bytes.data(), bytes.size(), saved, error) ? saved.player_name
                                                                          : "<unreadable>";
}

// Makes every write of this process fail past a few bytes, as a full disk does, even for
// root; the log file is written past that size too, so only Log::LastLine() is reliable.
class FullDisk {
public:
    // Order matters: the signal is ignored before the limit drops. By default SIGXFSZ ends the
    // process; ignored, it lets the write fail with an error the game can handle.
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor may raise
        // the soft one again even without root.
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Lifts the limit before restoring the signal handler, so no write meets the small limit while
    // the default action would kill the process.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's scope.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Six kinds of damage, each with and without a backup, make twelve launches. Each one must move
// the damaged file aside unchanged, load the backup or a fresh profile, and log that once.
TEST(ProfileFiles, ADamagedSaveFileIsKeptAsideAndTheBackupIsLoaded) {
    const Bytes fixture = Fixture();
    Bytes random(300);
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    Xoshiro128 noise(7);
    for (auto& b : random) {
        b = static_cast<uint8_t>(noise.Next());
    }
    struct Case {
        const char* label;
        Bytes bytes;
        uintmax_t hugeSize;  // above 0: a sparse file of this size instead of bytes
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"cut in the header", Bytes(fixture.begin(), fixture.begin() + 9), 0},
        {"cut in the members", Bytes(fixture.begin(), fixture.begin() + 200), 0},
        {"no message end", Bytes(fixture.begin(), fixture.end() - 1), 0},
        {"random bytes", random, 0},
        {"100 MB", {}, uintmax_t{100} << 20},
    };
    for (const Case& c : cases) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (withBackup ? ", with a backup" : ", no backup"));
            TempDir dir;
            const std::string path = dir.File("data.dat");
            WriteBytes(path, c.bytes);
            if (c.hugeSize > 0) {
                // Growing the file adds zeros without writing them: 100 << 20 is 104857600 bytes,
                // yet hardly any disk space is used.
                fs::resize_file(path, c.hugeSize);
            }
            if (withBackup) {
                WriteBytes(path + ".bak", fixture);
            }
            // With this name taken, the damaged file has to go to ".corrupt.1", which the checks
            // below look for.
            WriteBytes(path + ".corrupt", Bytes{0xee});  // from an earlier run: must stay
            LogCapture log;
            {
                // The inner block ends the game before the files are examined, so nothing can
                // still be writing them.
                GameHarness game(1, dir.Path());
                game.Launch();
                game.Frames(3);  // the main menu shows and saves
                if (withBackup) {
                    EXPECT_EQ(GameData::data()->player_name, "Player42");
                }
                // 12345 and 3 are the fixture's values; a fresh profile has 0 for both.
                EXPECT_EQ(GameData::data()->best_score, withBackup ? 12345 : 0);
                EXPECT_EQ(GameData::data()->rank, withBackup ? 3 : 0);
            }
            EXPECT_EQ(ReadBytes(path + ".corrupt"), Bytes{0xee});
            if (c.hugeSize > 0) {
                // Comparing the size alone avoids reading 100 MB into memory.
                EXPECT_EQ(fs::file_size(path + ".corrupt.1"), c.hugeSize);
            } else {
                EXPECT_EQ(ReadBytes(path + ".corrupt.1"), c.bytes);
            }
            const std::vector<std::string> lines =
                log.Matching("SAVE DATA " + path + " is damaged");
            // Has to stop the test on a mismatch, since lines[0] is read next.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(
                lines[0].find(withBackup ? "loaded the backup " + path + ".bak"
                                         : "there is no backup, starting from a fresh profile"),
                std::string::npos)
                << lines[0];
            // The menu's save went to a fresh data.dat and then to the backup.
            EXPECT_NE(NameIn(path), "<unreadable>");
            // Two unreadable files would compare equal here, which is why the main file is checked
            // first.
            EXPECT_EQ(NameIn(path + ".bak"), NameIn(path));
            if (withBackup) {
                EXPECT_EQ(NameIn(path), "Player42");
            }
        }
    }
}

// Saves once normally and once on a full disk, then damages the main file, to show that the backup
// still holds the last save that succeeded.
TEST(ProfileFiles, TheBackupFollowsOnlySavesThatLanded) {
    GameHarness game;
    game.Launch();
    game.Frames(3);
    GameData* p = GameData::data();
    const std::string path = GameData::SavePath();
    p->player_name = "Landed";
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(NameIn(ProfileStore::BackupPath(path)), "Landed");
    EXPECT_EQ(ReadBytes(path), ReadBytes(ProfileStore::BackupPath(path)));

    p->player_name = "Lost to a full disk";
    {
        // The block limits the full disk to this one save; the damage written further down needs
        // the normal limit back.
        FullDisk full;
        EXPECT_FALSE(p->Save());
    }
    EXPECT_EQ(NameIn(path), "Landed");
    EXPECT_EQ(NameIn(ProfileStore::BackupPath(path)), "Landed");

    WriteBytes(path, Bytes(40, 0));  // damaged on disk after it landed
    // Clears the live profile first, so the name found after Load() can only have come from disk,
    // and with the main file damaged that means the backup.
    p->FromSaveData(SaveData());
    p->Load();
    EXPECT_EQ(p->player_name, "Landed");
}

// Each case removes some of the files the menu's save left behind, then fails saves and compares
// the message with what really remains on disk.
TEST(ProfileFiles, ASaveFailureSaysWhatIsReallyKeptAndTellsThePlayerOnce) {
    struct Case {
        const char* label;
        bool earlierSave;
        bool earlierBackup;
        const char* expected;
    };
    const Case cases[] = {
        {"an earlier save", true, true, "SAVE DATA FAILED, the previous save file is kept"},
        {"only a backup", false, true, "SAVE DATA FAILED, the backup "},
        {"nothing earlier", false, false, "SAVE DATA FAILED, and there is no earlier save file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameHarness game;
        game.Launch();
        game.Frames(3);
        const std::string path = GameData::SavePath();
        if (!c.earlierSave) {
            fs::remove(path);
        }
        if (!c.earlierBackup) {
            fs::remove(ProfileStore::BackupPath(path));
        }
        // The second attempt shows that the log repeats the right message on each failure,
        // although the player is told once. The limit is lifted at the end of each pass.
        for (int attempt = 0; attempt < 2; ++attempt) {
            FullDisk full;
            EXPECT_FALSE(GameData::data()->Save());
            // rfind with position 0 matches only at the start of the line, so this is a test for a
            // prefix.
            EXPECT_EQ(Log::LastLine().rfind(c.expected, 0), 0u) << Log::LastLine();
        }
        EXPECT_TRUE(Notices::WasPosted("notice.saveFailed"));
        auto* banner = game.rt.Find("Notice")->GetComponent<NoticeBanner>();
        ASSERT_NE(banner, nullptr);
        game.Frames(1);
        EXPECT_EQ(banner->Showing(), "notice.saveFailed");
        // One second past the display time, so the card must have gone by now.
        game.Seconds(NoticeBanner::kShowSeconds + 1.0);
        EXPECT_EQ(banner->Showing(), "");
        EXPECT_FALSE(banner->obj_card->ActiveSelf());
        {
            // A third failure in the same run must leave the banner empty.
            FullDisk full;
            GameData::data()->Save();
        }
        game.Frames(2);
        EXPECT_EQ(banner->Showing(), "") << "shown once per run";
    }
}

// What the checks of an unreadable profile find, as flags, so a child process can report them.
int UnreadableProfileChecks(const std::string& folder) {
    // Each check sets its own bit, so the sum names the failures: 10 is 2 + 8, a save that
    // succeeded and a notice that was not posted. The largest sum, 31, fits an exit status and
    // cannot be mistaken for the 100 used by the child below.
    int failed = 0;
    GameHarness game(1, folder);
    game.Launch();
    game.Frames(3);  // the main menu shows, which saves
    if (!GameData::data()->SaveBlocked()) {
        failed |= 1;
    }
    if (GameData::data()->Save()) {
        failed |= 2;
    }
    // The fixture's name also begins with "Player", so it is the score of 0 that tells a fresh
    // profile from a loaded one.
    if (GameData::data()->best_score != 0 || GameData::data()->player_name.rfind("Player", 0) != 0) {
        failed |= 4;  // not the fresh profile with its default name
    }
    if (!Notices::WasPosted("notice.profileUnreadable")) {
        failed |= 8;
    }
    game.Frames(1);
    auto* banner = game.rt.Find("Notice")->GetComponent<NoticeBanner>();
    // A missing banner becomes a flag instead of a crash, because a child process has to get as
    // far as reporting.
    if (banner == nullptr || banner->Showing() != "notice.profileUnreadable") {
        failed |= 16;
    }
    return failed;
}

TEST(ProfileFiles, AProfileThatExistsButCannotBeReadIsNeverWrittenOver) {
    {
        SCOPED_TRACE("a folder in its place");
        TempDir dir;
        const std::string path = dir.File("data.dat");
        fs::create_directory(path);
        // The inner file reveals whether the folder was emptied or replaced by a new one.
        WriteBytes(path + "/inside", Bytes{1});
        LogCapture log;
        EXPECT_EQ(UnreadableProfileChecks(dir.Path()), 0);
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_EQ(ReadBytes(path + "/inside"), Bytes{1});
        EXPECT_EQ(log.Matching("SAVE DATA").size(), 1u) << "said once, for the load and both saves";
        EXPECT_EQ(log.Matching("SAVE DATA " + path + " is a folder").size(), 1u);
    }
    {
        // Permission bits do not stop root: the game runs in a child that gave root up,
        // in a folder it may write, so only the game's own rule keeps the file.
        SCOPED_TRACE("no read permission");
        TempDir dir;
        const std::string path = dir.File("data.dat");
        WriteBytes(path, Fixture());
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        // The child runs as another user and needs write access to the folder; otherwise the
        // system, not the game, would protect the file.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: once the user is changed, the process no longer has the right
            // to change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(100);
            }
            ::_exit(UnreadableProfileChecks(dir.Path()));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status to read, so that case fails here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(ReadBytes(path), Fixture());
    }
}

// Six fields are outside their ranges and one sits at its limit. Low values rise to 0, while skin
// 25 becomes 24 and rank id 19 becomes 18.
TEST(ProfileFiles, StoredValuesOutsideTheirRangesAreBroughtInWithOneLineEach) {
    SaveData stored;
    stored.player_name = "Edge";
    stored.rank = -5;
    stored.skin_selected = 25;
    stored.best_score = -1;
    stored.stat_gems = INT32_MIN;
    stored.stat_blocks = INT32_MAX;  // in range: kept
    stored.stat_days = -2;
    stored.stat_rankId = 19;
    TempDir dir;
    WriteBytes(dir.File("data.dat"), SaveFileFormat::Write(stored));
    LogCapture log;
    GameHarness game(1, dir.Path());
    game.Launch();
    const GameData* p = GameData::data();
    EXPECT_EQ(p->rank, 0);
    EXPECT_EQ(p->skin_selected, 24);
    EXPECT_EQ(p->best_score, 0);
    EXPECT_EQ(p->stat_gems, 0);
    EXPECT_EQ(p->stat_blocks, INT32_MAX);
    EXPECT_EQ(p->stat_days, 0);
    EXPECT_EQ(p->stat_rankId, 18);
    EXPECT_EQ(log.Matching("SaveData: the stored").size(), 6u);
    // The space after the name makes the match end at the whole field name, so each field must
    // have exactly one line of its own.
    for (const char* name :
         {"rank", "skin_selected", "best_score", "stat_gems", "stat_days", "stat_rankId"}) {
        EXPECT_EQ(log.Matching(std::string("the stored ") + name + " ").size(), 1u) << name;
    }
}

TEST(ProfileFiles, TheNoticeShowsInThePlayersLanguage) {
    GameHarness game;
    // The language is loaded before the launch, and the notice is posted directly, so no failing
    // save is needed to see its text.
    ASSERT_TRUE(Localization::Load(test::AssetsDir(), "de"));
    game.Launch();
    game.Frames(3);
    Notices::Post("notice.saveFailed");
    game.Frames(1);
    auto* banner = game.rt.Find("Notice")->GetComponent<NoticeBanner>();
    const std::string shown = banner->text_notice->GetText();
    EXPECT_TRUE(banner->obj_card->ActiveInHierarchy());
    EXPECT_EQ(shown, "Fortschritt nicht gespeichert");
}

}  // namespace
}  // namespace arena
