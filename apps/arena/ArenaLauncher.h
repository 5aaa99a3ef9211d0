#pragma once

#include "apps/arena/ArenaOptions.h"

namespace arena {

// Starts the game from its options: picks the data directory, the log file,
// the language, the seed and the settings store, registers the scenes and
// opens "start". Shared by the arena program and the tests that launch it.
class ArenaLauncher {
public:
    // The exit code of a game refused because another running game owns its data folder.
    static constexpr int kExitDataFolderInUse = 5;

    // Everything the game needs before the first scene opens. False (logged) when another
    // running game owns the data folder: this one must not start on it.
    static bool Configure(const ArenaOptions& options);
    // Runs the game until it quits; returns the process exit code.
    static int Run(const ArenaOptions& options);
};

}  // namespace arena
