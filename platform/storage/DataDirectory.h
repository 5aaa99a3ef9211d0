#pragma once

#include <string>

namespace arena {

// The application's persistent data directory. Chosen once at start-up:
// an explicit path (--data-dir), else $ARENA_DATA_DIR, else
// $XDG_DATA_HOME/arena, else ~/.local/share/arena. Created when missing.
class DataDirectory {
public:
    // Fixes the directory; an empty path selects the default search above.
    static void Set(const std::string& path);

    // The directory chosen so far, or empty while none is: chooses and creates nothing.
    static const std::string& Chosen();

    // Forgets the choice without touching the disk; the next Path() chooses again.
    static void Reset();

    // The directory, without a trailing slash. Chooses the default on first use.
    static const std::string& Path();

    // Path() + "/" + name.
    static std::string File(const std::string& name);
};

}  // namespace arena
