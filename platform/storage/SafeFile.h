#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

// Whole-file reads and crash-safe whole-file writes for the player's data.
// A write either lands completely or leaves the previous file as it was: the
// bytes go to a temporary file beside the target, which is synced and then
// renamed over it. All calls are synchronous and never throw.
class SafeFile {
public:
    // Reads the whole regular file at path into out (replacing its content).
    // Returns false, with out untouched, when the file is missing or unreadable,
    // or is no regular file (a folder or pipe is refused at once, never waited on).
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out);

    // True when path names an existing regular file (or a link to one).
    static bool Exists(const std::string& path);

    // Replaces the file at path with exactly these bytes, atomically. On failure
    // logs one line naming the path and the system's reason, removes the
    // temporary file, leaves any old file untouched and returns false.
    static bool WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool WriteAtomic(const std::string& path, const uint8_t* bytes, size_t size);

    // Moves a damaged file aside to path + ".corrupt" (replacing an older one),
    // so a fresh file can be written without losing the evidence. Logs one line
    // and returns false when the rename fails.
    static bool KeepAsCorrupt(const std::string& path);

    // The temporary file WriteAtomic writes before the rename: path + ".tmp".
    static std::string TempPath(const std::string& path);
};

}  // namespace arena
