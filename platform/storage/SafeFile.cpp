#include "platform/storage/SafeFile.h"

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/storage/SaveListener.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arena {
namespace {

// Closes the descriptor when the scope ends, so early returns cannot leak it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

    // Closes now and reports whether the close itself failed (it can, on NFS
    // and full disks, which is exactly when a write must not be trusted).
    bool Close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

bool WriteFully(int fd, const uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// ".tmp" (as older versions named it) or ".<pid>-<thread>.tmp", after an optional ".word" such
// as ".bak": the temporaries WriteAtomic leaves behind when a process dies mid-write.
bool IsTempName(const std::string& tail) {
    const std::string suffix = ".tmp";
    if (tail.size() < suffix.size() || tail.compare(tail.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string middle = tail.substr(0, tail.size() - suffix.size());
    if (middle.empty()) {
        return true;
    }
    const size_t dash = middle.rfind('-');
    const size_t dot = middle.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot > dash) {
        return false;
    }
    const std::string pid = middle.substr(dot + 1, dash - dot - 1);
    const std::string thread = middle.substr(dash + 1);
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string word = middle.substr(0, dot);
    return digits(pid) && digits(thread) &&
           (word.empty() || (word[0] == '.' && word.find_first_of("./", 1) == std::string::npos));
}

void LogWriteFailure(const std::string& path, const char* step, int error) {
    Log::Line("SafeFile: cannot write " + path + " (" + step + "): " + ErrnoText(error));
}

// Makes the rename itself durable. Some file systems cannot sync a folder
// (EINVAL); the new file is already in place then, so that is not a failure.
void SyncFolder(const std::string& path) {
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        Log::Line("SafeFile: cannot open the folder of " + path +
                  " to sync it: " + ErrnoText(errno));
        return;
    }
    if (::fsync(folder.Get()) != 0 && errno != EINVAL) {
        Log::Line("SafeFile: cannot sync the folder of " + path + ": " + ErrnoText(errno));
    }
}

}  // namespace

bool SafeFile::ReadAll(const std::string& path, std::vector<uint8_t>& out) {
    return RegularFile::Read(path, out).Ok();
}

bool SafeFile::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SafeFile::WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteAtomic(path, bytes.data(), bytes.size());
}

bool SafeFile::WriteAtomic(const std::string& path, const uint8_t* bytes, size_t size) {
    const std::string temp = TempPath(path);
    // O_NOFOLLOW: a planted link at the temporary name must not redirect the write.
    FileDescriptor file(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file.Valid()) {
        LogWriteFailure(path, "create temporary file", errno);
        return false;
    }
    const char* step = nullptr;
    if (!WriteFully(file.Get(), bytes, size)) {
        step = "write";
    } else if (::fsync(file.Get()) != 0) {
        step = "sync";
    } else if (!file.Close()) {
        step = "close";
    } else if (::rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
    }
    if (step != nullptr) {
        const int error = errno;
        file.Close();
        ::unlink(temp.c_str());
        LogWriteFailure(path, step, error);
        return false;
    }
    SyncFolder(path);
    SaveListener::Saved(path);
    return true;
}

bool SafeFile::KeepAsCorrupt(const std::string& path, std::string* keptAs) {
    // Each damaged copy may be the only trace of some progress: number them rather
    // than replace one. The bound only stops a loop over a folder full of copies.
    constexpr int kMaxCopies = 1000;
    for (int n = 0; n < kMaxCopies; ++n) {
        std::string kept = path + ".corrupt";
        if (n > 0) {
            kept += '.';
            kept += std::to_string(n);
        }
        struct stat info {};
        if (::lstat(kept.c_str(), &info) == 0) {
            continue;
        }
        if (::rename(path.c_str(), kept.c_str()) != 0) {
            Log::Line("SafeFile: cannot move " + path + " aside to " + kept + ": " +
                      ErrnoText(errno));
            return false;
        }
        if (keptAs != nullptr) {
            *keptAs = kept;
        }
        return true;
    }
    Log::Line("SafeFile: cannot move " + path + " aside: " + std::to_string(kMaxCopies) +
              " damaged copies are kept already");
    return false;
}

std::string SafeFile::TempPath(const std::string& path) {
    // Unique to this process and thread: two writers of one file never share a temporary, so
    // neither can truncate or rename away the other's half-written bytes.
    static std::atomic<int> threads{0};
    thread_local const int thread = threads++;
    std::string temp = path;
    temp.append(".").append(std::to_string(::getpid())).append("-").append(std::to_string(thread));
    return temp.append(".tmp");
}

int SafeFile::RemoveStaleTemps(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".";
    std::string ours = ".";
    ours.append(std::to_string(::getpid())).append("-");
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0 || !IsTempName(name.substr(prefix.size() - 1)) ||
            name.find(ours) != std::string::npos) {
            continue;
        }
        const std::string stale = folder + "/" + name;
        struct stat info {};
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(stale.c_str()) == 0) {
            removed++;
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace arena
