#pragma once

#include "apps/arena/ArenaOptions.h"

namespace arena {

// Starts the game from its options: picks the data directory, the log file,
// the language, the seed and the settings store, registers the scenes and
// opens "start". Shared by the arena program and the tests that launch it.
class ArenaLauncher {
public:
    // The exit codes of a game refused at its start: the arena's floor or pickups cannot be
    // read, or another running game owns its data folder.
    static constexpr int kExitLayoutBroken = 3;
    static constexpr int kExitDataFolderInUse = 5;

    // Everything the game needs before the first scene opens. Returns 0 when it can start,
    // else the exit code it must stop with (the reason is logged): kExitDataFolderInUse when
    // another running game owns the data folder, kExitLayoutBroken when the arena cannot be read.
    static int Configure(const ArenaOptions& options);
    // Runs the game until it quits; returns the process exit code.
    static int Run(const ArenaOptions& options);
};

}  // namespace arena
