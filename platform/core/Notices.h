#pragma once

#include <string>
#include <vector>

namespace arena {

// Short messages the player must see, not only the log: a save that failed, a
// profile that cannot be read. Any layer posts a localisation term key; the game's
// notice banner takes them in order and shows each in the player's language.
// Each term is shown once per run (per runtime), however often it is posted. Main thread only.
class Notices {
public:
    // Queues term for the screen unless it was already posted in this run.
    static void Post(const std::string& term);

    // Moves the queued terms, oldest first, into out (replacing its content).
    static void Take(std::vector<std::string>& out);

    // True when term was posted in this run (shown or still queued).
    static bool WasPosted(const std::string& term);
};

}  // namespace arena
