#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/particles/Gradient.h"

namespace arena {

// The colours of one skin: its main colour (name field, name labels,
// leaderboard rows) and the colour-over-lifetime gradients of its particle
// effects. Every skin carries at least two gradients: the effects read
// entries 0 and 1.
struct plColors {
    glm::vec4 color{1.0f};
    std::vector<Gradient> gradients;
};

}  // namespace arena
