#pragma once

#include <string>

namespace arena {

// Where the data files read at run time (layouts, localisation, fonts) live.
// By default the first existing folder of: $ARENA_ASSETS, the "assets" folder
// beside the running program, the source tree's assets folder.
class Assets {
public:
    // Fixes the folder; an empty path selects the default search again.
    static void SetDir(std::string dir);

    // The folder, without a trailing slash. Chooses the default on first use.
    static const std::string& Dir();

    // Dir() + "/" + relative.
    static std::string Path(const std::string& relative);
};

}  // namespace arena
