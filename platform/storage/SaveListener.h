#pragma once

#include <functional>
#include <string>

namespace arena {

// Hears of every completed save of the player's data (each successful
// SafeFile::WriteAtomic). A front end whose files live in memory until copied
// out, as the browser's do until they reach IndexedDB, copies them out here.
// Nobody listens on the desktop, where a written file is already on disk.
class SaveListener {
public:
    using Callback = std::function<void(const std::string& path)>;

    // Sets the one listener (an empty callback removes it).
    static void Set(Callback callback);
    // Called after path was written completely.
    static void Saved(const std::string& path);
};

}  // namespace arena
