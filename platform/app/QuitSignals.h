#pragma once

namespace arena {

// The signals that mean "quit now, please": SIGINT (Ctrl-C), SIGTERM (a
// shutdown or kill) and SIGHUP (the terminal or session went away). While
// installed, each only raises a flag that the frame loop checks, so the game
// quits the ordinary way and saves. One installation at a time.
class QuitSignals {
public:
    // Catches the three signals from now on and clears the flag.
    static void Install();
    // Gives the three signals back to the handlers they had before Install.
    static void Restore();
    // True once one of them arrived since Install.
    static bool Caught();
    // The number of the signal that arrived last, or 0.
    static int Last();
};

}  // namespace arena
