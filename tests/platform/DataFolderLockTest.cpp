/*
 * Checks that a data folder has one owner at a time, guarded by a lock file that also carries the
 * owner's process id.
 */
#include "platform/storage/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace arena {
namespace {

// The lock as another process would hold it: its own open file, locked, with its process id.
class ForeignHolder {
public:
    explicit ForeignHolder(const std::string& folder) {
        // A flock belongs to the open file and not to the process, so this separate open conflicts
        // with the game's lock although both live in one process.
        fd_ = ::open((folder + "/" + DataFolderLock::kFileName).c_str(), O_RDWR | O_CREAT, 0644);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(::write(fd_, "4242\n", 5), 5);
    }
    // Closing the descriptor gives the lock up but leaves the file and its 4242 behind, so the
    // next Acquire meets a stale id.
    ~ForeignHolder() { ::close(fd_); }

private:
    int fd_ = -1;
};

TEST(DataFolderLock, OneOwnerAtATimeAndAnUnlockableFolderIsUsedUnguarded) {
    test::TempDir folder;
    std::string detail;
    {
        ForeignHolder other(folder.Path());
        EXPECT_EQ(DataFolderLock::Acquire(folder.Path(), detail), DataFolderLock::Result::InUse);
        EXPECT_EQ(detail, "the game running as process 4242");
    }
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path(), detail), DataFolderLock::Result::Owned);
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path(), detail), DataFolderLock::Result::Owned) << "already ours";
    std::ifstream pid(folder.File(DataFolderLock::kFileName));
    int written = 0;
    pid >> written;
    // The stale 4242 must have been replaced, not added to.
    EXPECT_EQ(written, ::getpid());
    DataFolderLock::Release();

    test::TempDir odd;
    // A folder under the lock file's name cannot be opened for writing, so locking fails without
    // any other owner.
    std::filesystem::create_directory(odd.File(DataFolderLock::kFileName));
    EXPECT_EQ(DataFolderLock::Acquire(odd.Path(), detail), DataFolderLock::Result::Unlocked);
    EXPECT_NE(detail.find(odd.File(DataFolderLock::kFileName)), std::string::npos) << detail;
}

}  // namespace
}  // namespace arena
