/*
 * Runs the file-saving calls against a real folder and checks the bytes, the names left behind and
 * the log lines after success and failure. The fixture makes a new temporary folder for a test and
 * deletes it afterwards, so tests can share names such as data.dat. Content usually goes in
 * through WriteAtomic and comes back through ReadAll, so those checks need both to work. Expected
 * write failures go through one shared check, which compares log counts before and after so that
 * earlier lines do not matter.
 */
#include "platform/storage/SafeFile.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace arena {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh folder per test, removed (with write bits restored) afterwards.
class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "safefile-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own buffer,
        // and folder_ can only be set afterwards. If it fails, folder_ stays empty and the test
        // body is skipped.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }

    void TearDown() override {
        std::error_code ignored;
        // Must come before the removal: deleting entries needs write permission on the folder
        // holding them, and a test may stop while the folder is read-only. The error_code
        // overloads keep a failed clean-up from throwing.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    static Bytes Read(const std::string& path) {
        Bytes bytes;
        // A failed read marks the test as failed but still returns, so a missing file cannot pass
        // for an empty one.
        EXPECT_TRUE(SafeFile::ReadAll(path, bytes)) << path;
        return bytes;
    }

    // Checks that a write fails with exactly one log line naming the path.
    static void ExpectFailedWrite(const std::string& path, const Bytes& bytes) {
        const int linesBefore = Log::LineCount();
        EXPECT_FALSE(SafeFile::WriteAtomic(path, bytes)) << path;
        // Exactly 1 rules out a silent failure as well as one that is reported twice.
        EXPECT_EQ(Log::LineCount() - linesBefore, 1) << path;
        EXPECT_NE(Log::LastLine().find(path), std::string::npos) << Log::LastLine();
    }

    fs::path folder_;
};

TEST_F(SafeFileTest, WriteAtomicReplacesTheContent) {
    const std::string path = PathOf("data.dat");
    EXPECT_FALSE(SafeFile::Exists(path));
    ASSERT_TRUE(SafeFile::WriteAtomic(path, Bytes{1, 2, 3}));
    EXPECT_TRUE(SafeFile::Exists(path));
    // The extra parentheses stop the macro from splitting the braced list at its commas.
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3}));

    ASSERT_TRUE(SafeFile::WriteAtomic(path, Bytes{9, 8, 7, 6, 5}));
    EXPECT_EQ(Read(path), (Bytes{9, 8, 7, 6, 5}));
    EXPECT_FALSE(fs::exists(SafeFile::TempPath(path)));
}

TEST_F(SafeFileTest, ShorterWriteOverALongerFileLeavesExactlyTheNewBytes) {
    const std::string path = PathOf("data.dat");
    // Shrinks the file from 5000 bytes to 1 and then to 0. Overwriting in place without truncating
    // would leave 4999 old bytes behind the new one.
    ASSERT_TRUE(SafeFile::WriteAtomic(path, Bytes(5000, 0xab)));
    ASSERT_TRUE(SafeFile::WriteAtomic(path, Bytes{0x0b}));
    EXPECT_EQ(Read(path), Bytes{0x0b});
    ASSERT_TRUE(SafeFile::WriteAtomic(path, Bytes{}));
    EXPECT_EQ(Read(path), Bytes{});
}

TEST_F(SafeFileTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string path = PathOf("data.dat");
    const Bytes old{4, 5, 6};
    ASSERT_TRUE(SafeFile::WriteAtomic(path, old));

    // A non-empty folder squatting on the temporary name blocks the write even for root.
    const fs::path squatter = SafeFile::TempPath(path);
    fs::create_directory(squatter);
    // The file inside matters: a plain remove can delete an empty folder but not this one.
    std::ofstream(squatter / "keep") << "x";
    ExpectFailedWrite(path, Bytes{7, 7, 7, 7});
    EXPECT_EQ(Read(path), old);
    EXPECT_TRUE(fs::exists(squatter / "keep"));
    fs::remove_all(squatter);

    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        // Without the write bit no new file can be created here, while read and execute still let
        // paths inside resolve.
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        ExpectFailedWrite(path, Bytes{7, 7, 7, 7});
        fs::permissions(folder_, fs::perms::owner_all);
        EXPECT_EQ(Read(path), old);
    }
}

TEST_F(SafeFileTest, WriteFailsWhereNoFileCanBe) {
    const std::string regular = PathOf("plain");
    ASSERT_TRUE(SafeFile::WriteAtomic(regular, Bytes{1}));
    const std::string folder = PathOf("folder");
    fs::create_directory(folder);

    ExpectFailedWrite(regular + "/data.dat", Bytes{2});  // parent is a regular file
    ExpectFailedWrite(PathOf("missing/data.dat"), Bytes{2});
    // Unlike the two cases above, this one fails at the last step, after the temporary was
    // written, so the checks below also look for a leftover.
    ExpectFailedWrite(folder, Bytes{2});  // the target is a folder: the rename fails
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(SafeFile::TempPath(folder)));
    EXPECT_EQ(Read(regular), Bytes{1});
}

TEST_F(SafeFileTest, ReadAllFailsOnMissingFilesAndFoldersWithoutTouchingOut) {
    // The 42 is a marker: it would vanish if ReadAll cleared the output before finding out that it
    // cannot read.
    Bytes out{42};
    EXPECT_FALSE(SafeFile::ReadAll(PathOf("missing"), out));
    EXPECT_FALSE(SafeFile::ReadAll(folder_.string(), out));
    EXPECT_EQ(out, Bytes{42});
    EXPECT_FALSE(SafeFile::Exists(folder_.string()));
}

TEST_F(SafeFileTest, ReadAllReadsLargeFilesWhole) {
    Bytes big(100000);
    for (size_t i = 0; i < big.size(); ++i) {
        // The cast wraps at 256, for example 37 * 7 = 259 becomes 3. As 7 is odd, all 256 byte
        // values occur, zero included, so a read that stops at a special byte is noticed.
        big[i] = static_cast<uint8_t>(i * 7);
    }
    const std::string path = PathOf("big");
    ASSERT_TRUE(SafeFile::WriteAtomic(path, big));
    EXPECT_EQ(Read(path), big);
}

TEST_F(SafeFileTest, KeepAsCorruptNumbersTheCopiesAndNeverReplacesOne) {
    const std::string path = PathOf("settings");
    std::string kept;
    for (uint8_t generation = 1; generation <= 3; ++generation) {
        // The content is the round number, so each copy shows which round made it: round 1 becomes
        // .corrupt, round 2 .corrupt.1 and round 3 .corrupt.2.
        ASSERT_TRUE(SafeFile::WriteAtomic(path, Bytes{generation}));
        EXPECT_TRUE(SafeFile::KeepAsCorrupt(path, &kept));
        EXPECT_FALSE(SafeFile::Exists(path));
    }
    EXPECT_EQ(kept, path + ".corrupt.2");
    EXPECT_EQ(Read(path + ".corrupt"), (Bytes{1}));
    EXPECT_EQ(Read(path + ".corrupt.1"), (Bytes{2}));
    EXPECT_EQ(Read(path + ".corrupt.2"), (Bytes{3}));

    const int linesBefore = Log::LineCount();
    EXPECT_FALSE(SafeFile::KeepAsCorrupt(path));  // nothing left to move
    EXPECT_EQ(Log::LineCount() - linesBefore, 1);
}

// Writers that save one file at the same moment (two games on one folder before the folder
// lock, or two threads) each land whole: none fails or mixes its bytes with another's.
TEST_F(SafeFileTest, ConcurrentWritersOfOneFileEachLandWhole) {
    const std::string path = PathOf("data.dat");
    constexpr int kWriters = 4;
    constexpr int kWrites = 40;
    std::vector<Bytes> payloads;
    for (int w = 0; w < kWriters; ++w) {
        // Payloads run from 20000 times 'a' to 23000 times 'd'. They differ in both length and
        // byte, so a mixture of two matches none of them.
        payloads.emplace_back(static_cast<size_t>(20000 + 1000 * w), static_cast<uint8_t>('a' + w));
    }
    std::vector<int> failures(kWriters, 0);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below. Each writer adds only to its
        // own slot of failures, so no lock is needed.
        writers.emplace_back([&, w] {
            for (int i = 0; i < kWrites; ++i) {
                failures[static_cast<size_t>(w)] += SafeFile::WriteAtomic(path, payloads[static_cast<size_t>(w)]) ? 0 : 1;
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kWriters, 0));
    const Bytes last = Read(path);
    // Which writer comes last is not fixed, so any one whole payload is accepted.
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), last), payloads.end()) << last.size() << " bytes";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(SafeFileTest, StaleTemporariesOfEarlierRunsAreRemovedAndNothingElse) {
    const std::string path = PathOf("data.dat");
    const std::string mine = fs::path(SafeFile::TempPath(path)).filename().string();
    // Stale names have nothing, or a number pair such as 999999-0, before .tmp, with at most one
    // extra part such as bak in front. In the kept set, 12 is no pair, x.y is two extra parts, and
    // mine is this run's own temporary name.
    const std::set<std::string> stale = {"data.dat.tmp", "data.dat.999999-0.tmp", "data.dat.bak.123-4.tmp"};
    const std::set<std::string> kept = {"data.dat", "data.dat.corrupt", "data.dat.bak", mine,
                                        "settings.json.123-0.tmp", "data.dat.x.y.1-2.tmp", "data.dat.12.tmp"};
    for (const std::set<std::string>* names : {&stale, &kept}) {
        for (const std::string& name : *names) {
            std::ofstream(PathOf(name)) << "x";
        }
    }
    fs::create_directories(PathOf("data.dat.77-0.tmp") + "/inside");  // not a file: left alone
    EXPECT_EQ(SafeFile::RemoveStaleTemps(path), static_cast<int>(stale.size()));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        left.insert(entry.path().filename().string());
    }
    std::set<std::string> expected = kept;
    expected.insert("data.dat.77-0.tmp");
    EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace arena
