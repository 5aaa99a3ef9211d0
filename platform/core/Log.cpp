/*
 * Writes each line to standard error and, once a file is set, to that file too, from one
 * process-wide state behind one mutex. Line, the setters and the queries all take that lock, so
 * log lines from several threads do not mix and the count fits the lines.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

#include <unistd.h>

#include "platform/core/RegularFile.h"

namespace arena {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    int count = 0;
    std::string last;
    // Room for an ordinary line, so a line written in the middle of a match does not allocate.
    LogState() { last.reserve(kReservedLine); }
    static constexpr size_t kReservedLine = 256;
};

// Made on first use, so static constructors elsewhere can already log.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Line(std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Counted and kept even when quiet, so tests can still ask.
    s.count++;
    s.last.assign(text.data(), text.size());
    if (!s.quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line, so the text has left the process before a later abort.
        std::fflush(s.file);
    }
}

void Log::SetFile(const std::string& path) {
    // Carried out of the locked block because Line takes the same non-recursive mutex and would
    // deadlock inside it.
    std::string problem;
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.file != nullptr) {
            std::fclose(s.file);
            s.file = nullptr;
        }
        if (path.empty()) {
            return;
        }
        // A pipe or folder in the log's place must neither hang the game nor take its lines.
        std::string reason;
        const int fd = RegularFile::OpenForAppend(path, reason);
        if (fd >= 0) {
            // On success the stream owns fd, and fclose closes both.
            s.file = ::fdopen(fd, "a");
            if (s.file == nullptr) {
                ::close(fd);
                reason = "cannot be opened";
            }
        }
        if (s.file == nullptr) {
            problem = "LOG " + path + " " + reason + "; the log goes to standard error only";
        }
    }
    if (!problem.empty()) {
        Line(problem);
    }
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

int Log::LineCount() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.count;
}

std::string Log::LastLine() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.last;
}

}  // namespace arena
