#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

// The floor colour themes of assets/arena/themes.json: per theme the top
// colour of inner and edge tiles and the background, the colours of touched
// and returning tiles, and the theme the scene starts from. A broken file
// gives one log line and the built-in theme.
struct ThemeTable {
    std::vector<glm::vec4> main;
    std::vector<glm::vec4> edge;
    std::vector<glm::vec4> background;
    glm::vec4 touched{1.0f};
    glm::vec4 restoring{0.56f, 0.59f, 0.67f, 1.0f};
    int32_t firstTheme = 0;

    static constexpr const char* kFile = "arena/themes.json";
    static ThemeTable Load(const char* relative = kFile);
};

}  // namespace arena
