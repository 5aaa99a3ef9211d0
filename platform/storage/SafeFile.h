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

    // Moves a damaged file aside, so a fresh file can be written without losing
    // it: to path + ".corrupt", or path + ".corrupt.1", ".corrupt.2" ... when the
    // earlier names are taken (an earlier copy is never replaced). Puts the name
    // used into keptAs when given. Logs one line and returns false when it fails.
    static bool KeepAsCorrupt(const std::string& path, std::string* keptAs = nullptr);

    // The temporary file WriteAtomic writes before the rename: path + ".<pid>-<thread>.tmp",
    // unique to the calling process and thread.
    static std::string TempPath(const std::string& path);

    // Removes the temporaries that writes of path (or of path + ".word", such as a backup)
    // left behind in processes that died mid-write, and the older fixed name path + ".tmp".
    // Only the owner of the data folder may call it (DataFolderLock): another live writer's
    // temporary would go too. Returns how many files were removed.
    static int RemoveStaleTemps(const std::string& path);
};

}  // namespace arena
