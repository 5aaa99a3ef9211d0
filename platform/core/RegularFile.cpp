/*
 * Opens a path without blocking, then asks fstat about the open descriptor, not the path, so the
 * check and the later use concern the same file even if the path is replaced in between. Only a
 * regular file is read or handed out. Other results close the descriptor and come back as an
 * outcome or -1, with a phrase the caller can put after the path in its log line.
 */
#include "platform/core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arena {
namespace {

// Called only for modes that are not regular files, so what falls through is a character or block
// device.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "is a pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a file";
    }
    return "is a device, not a file";
}

RegularFile::Result Fail(RegularFile::Outcome outcome, std::string reason) {
    return RegularFile::Result{outcome, std::move(reason)};
}

// Only ENOENT counts as missing; a refused permission, for example, is Failed, so callers can tell
// an absent file from an unusable one.
RegularFile::Result OpenFailure(int error) {
    if (error == ENOENT) {
        return Fail(RegularFile::Outcome::Missing, "is missing");
    }
    return Fail(RegularFile::Outcome::Failed, std::string("cannot be opened: ") + std::strerror(error));
}

// Reads to the end; a regular file never reports EAGAIN, so non-blocking mode changes nothing.
bool ReadToEnd(int fd, std::vector<uint8_t>& bytes, size_t maxBytes, int& error) {
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got < 0) {
            // A signal arrived before any byte was read; the call is simply repeated.
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        if (got == 0) {
            return true;
        }
        // Tested before the insert, so bytes never holds more than maxBytes: with a limit of 100
        // and 90 held, a chunk of 20 is refused. The size from fstat was only a snapshot, and Read
        // turns EFBIG into TooLarge.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            error = EFBIG;  // it grew while we read it
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

}  // namespace

RegularFile::Result RegularFile::Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return OpenFailure(errno);
    }
    struct stat info {};
    Result result;
    if (::fstat(fd, &info) != 0) {
        result = Fail(Outcome::Failed, std::string("cannot be examined: ") + std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        result = Fail(Outcome::NotAFile, KindOf(info.st_mode));
    } else if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        result = Fail(Outcome::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<size_t>(info.st_size));
        int error = 0;
        if (!ReadToEnd(fd, bytes, maxBytes, error)) {
            result = error == EFBIG ? Fail(Outcome::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes")
                                    : Fail(Outcome::Failed, std::string("cannot be read: ") + std::strerror(error));
        } else {
            // Swapped in only after the whole file is read, which is what leaves out untouched
            // when a read fails halfway.
            out.swap(bytes);
            result = Result{Outcome::Read, ""};
        }
    }
    ::close(fd);
    return result;
}

RegularFile::Result RegularFile::ReadText(const std::string& path, std::string& out, size_t maxBytes) {
    std::vector<uint8_t> bytes;
    Result result = Read(path, bytes, maxBytes);
    if (result.Ok()) {
        // Bytes are copied as they are: no newline conversion, and embedded zeros stay.
        out.assign(bytes.begin(), bytes.end());
    }
    return result;
}

int RegularFile::OpenForAppend(const std::string& path, std::string& reason) {
    // O_NONBLOCK: a FIFO with no reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // Saved first, as building the strings below may change errno.
        const int error = errno;
        if (error == ENXIO) {
            reason = "is a pipe, not a file";
        } else if (error == EISDIR) {
            reason = "is a folder, not a file";
        } else {
            reason = std::string("cannot be opened: ") + std::strerror(error);
        }
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::string("cannot be examined: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // Still needed after a successful open: a FIFO that has a reader, or a device, opens without
    // error.
    if (!S_ISREG(info.st_mode)) {
        reason = KindOf(info.st_mode);
        ::close(fd);
        return -1;
    }
    // Writes to a regular file never block; clear the flag so nothing downstream is surprised.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller now owns the descriptor and must close it.
    return fd;
}

}  // namespace arena
