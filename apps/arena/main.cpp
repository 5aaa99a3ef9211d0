/*
 * Parses the command line and hands the options to the launcher, whose result is the exit code; a
 * command line that fails to parse exits with 2.
 */
#include <cstdio>
#include <string>

#include "apps/arena/ArenaLauncher.h"
#include "apps/arena/ArenaOptions.h"

int main(int argc, char** argv) {
    arena::ArenaOptions options;
    std::string error;
    if (!arena::ArenaOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "arena: %s\n%s", error.c_str(), arena::ArenaOptions::Usage());
        return 2;
    }
    // Checked before version, so help wins when both are set.
    if (options.help) {
        std::fputs(arena::ArenaOptions::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("arena 1.0.0");
        return 0;
    }
    return arena::ArenaLauncher::Run(options);
}
