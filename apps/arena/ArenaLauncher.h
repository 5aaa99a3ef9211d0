#pragma once

#include "apps/arena/ArenaOptions.h"
#include "content/audio/SoundBank.h"

namespace arena {

class Runtime;

// Starts the game from its options in two steps: what belongs to the process (the data
// folder and its lock, the log file, the font cache, the arena layout), then, once the
// runtime exists, what belongs to the run (the language, the seed, the settings store, the
// device clock). Shared by the arena program, the screenshot tour and the tests that launch it.
class ArenaLauncher {
public:
    // The exit codes of a game refused at its start: the arena's floor or pickups cannot be
    // read, or another running game owns its data folder.
    static constexpr int kExitLayoutBroken = 3;
    static constexpr int kExitDataFolderInUse = 5;

    // What the process needs before any runtime exists. Returns 0 when the game can start,
    // else the exit code it must stop with (the reason is logged): kExitDataFolderInUse when
    // another running game owns the data folder, kExitLayoutBroken when the arena cannot be read.
    static int Configure(const ArenaOptions& options);
    // The run's own state, kept by runtime (which must be the current one): the language
    // tables, the random seed, the settings store of the data folder and the device clock.
    // Call it right after making the runtime, before its systems and the first scene.
    static void ConfigureRun(Runtime& runtime, const ArenaOptions& options);
    // Starts the sound bank's worker on what this run can sound: every sound, or the effects
    // alone when its audio system is silent (no track is ever heard there, so measuring the
    // music would only take CPU from the match). Returns what it asked for.
    static SoundBank::Sounds MakeSounds(Runtime& runtime);
    // Runs the game until it quits; returns the process exit code.
    static int Run(const ArenaOptions& options);
};

}  // namespace arena
