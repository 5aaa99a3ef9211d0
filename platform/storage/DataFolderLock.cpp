/*
 * Guards a data folder with an exclusive flock on a file inside it, held through a descriptor kept
 * open in one process-wide record. Acquire opens the file, checks its kind, locks it and then
 * writes the process id, which a refused process reads back for its message. The lock alone
 * decides ownership; the text is only information.
 */
#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arena {
namespace {

struct Held {
    int fd = -1;
    std::string folder;
};

Held& H() {
    static Held held;
    return held;
}

// The owner writes its process id into the file, so a refused game can say who holds it.
std::string OwnerOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof(text) - 1, 0);
    std::string pid;
    // Stops at the newline after the id. An empty or unreadable file leaves pid empty and gives
    // the general wording.
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
        pid.push_back(text[i]);
    }
    return pid.empty() ? "another running game" : "the game running as process " + pid;
}

void WriteOwner(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter id would keep the tail of a longer one: 99 written over 12345
    // would leave old digits behind its newline.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& detail) {
    Held& held = H();
    // Answered before Release, so asking again for the same folder never lets the lock go for a
    // moment.
    if (held.fd >= 0 && held.folder == folder) {
        return Result::Owned;
    }
    // Only one folder is held at a time, and the old one is freed even if the new one then cannot
    // be locked.
    Release();
    const std::string path = folder + "/" + kFileName;
    // O_NOFOLLOW and O_NONBLOCK: a planted link or pipe must neither redirect nor hold us.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        detail = path + " cannot be opened: " + std::strerror(errno);
        return Result::Unlocked;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        detail = path + " is not a regular file";
        return Result::Unlocked;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the later close may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            detail = OwnerOf(fd);
            ::close(fd);
            return Result::InUse;
        }
        ::close(fd);
        detail = path + " cannot be locked: " + std::strerror(error);
        return Result::Unlocked;
    }
    // Done only once the lock is held, so a refused process never overwrites the owner's id.
    WriteOwner(fd);
    // The descriptor must stay open, because closing it frees the lock.
    held.fd = fd;
    held.folder = folder;
    detail.clear();
    return Result::Owned;
}

void DataFolderLock::Release() {
    Held& held = H();
    if (held.fd >= 0) {
        ::close(held.fd);
    }
    held.fd = -1;
    held.folder.clear();
}

}  // namespace arena
