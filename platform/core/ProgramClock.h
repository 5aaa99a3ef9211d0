#pragma once

namespace arena {

// Wall time since the program started, taken while its statics were made (before main): how
// long a player has waited, for the log lines that time the start-up.
class ProgramClock {
public:
    // Milliseconds since the program's start; never decreases.
    static double Milliseconds();
};

}  // namespace arena
