#pragma once

#include <string>

namespace arena {

// One running game owns a data folder. Two games saving into one folder would
// each replace the other's profile and settings with their own, and the last to
// quit would win; so the first takes an exclusive lock on the file "arena.lock"
// there and holds it until the process ends (the system frees it even after a
// crash). A second game finds the lock taken and must not start on that folder.
class DataFolderLock {
public:
    enum class Result {
        Owned,     // this process owns the folder
        InUse,     // another running process holds it; detail names its process id
        Unlocked,  // the folder cannot be locked here (detail says why); it is used unguarded
    };

    // Takes the folder for the rest of the process. Taking the folder already owned is Owned.
    static Result Acquire(const std::string& folder, std::string& detail);

    // Lets the folder go (the next Acquire may take another one); tests use it.
    static void Release();

    // The name of the lock file inside the folder.
    static constexpr const char* kFileName = "arena.lock";
};

}  // namespace arena
