#pragma once

#include <string>

#include "apps/arena/ArenaOptions.h"

namespace arena::test {

// How the tests and benchmarks that play the real game start it: a profile in a fresh data
// folder of their own, a fixed seed (7, whose matches the checks were written against) and
// English, so texts and pictures are the same on every machine.
inline ArenaOptions TourOptions(const std::string& dataDir) {
    ArenaOptions options;
    options.dataDir = dataDir;
    options.seedGiven = true;
    options.seed = 7;
    options.lang = "en";
    return options;
}

}  // namespace arena::test
