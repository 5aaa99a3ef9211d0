#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace arena {

// Whole-file reads that only ever touch regular files. A folder, pipe, device
// or socket put where a data file belongs is refused at once instead of
// blocking the game (a FIFO opened for reading waits for a writer forever) or
// throwing from deep inside a stream. Nothing here throws or logs; callers
// word the log line, since only they know what the file is for.
class RegularFile {
public:
    enum class Outcome {
        Read,      // out holds the whole file
        Missing,   // nothing at the path
        NotAFile,  // a folder, pipe, device or socket
        TooLarge,  // larger than the caller's limit
        Failed,    // exists but cannot be opened or read (permissions, I/O error)
    };

    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string reason;  // for the log: "is a folder, not a file", "cannot be read: ..."
        bool Ok() const { return outcome == Outcome::Read; }
    };

    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    // Reads the file at path into out (replacing its content); out is untouched on failure.
    static Result Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = kNoLimit);
    static Result ReadText(const std::string& path, std::string& out, size_t maxBytes = kNoLimit);

    // Opens path for appending (creating it, mode 0644) only when it is, or becomes, a regular
    // file; never waits on a pipe. Returns the descriptor, or -1 with reason set.
    static int OpenForAppend(const std::string& path, std::string& reason);
};

}  // namespace arena
