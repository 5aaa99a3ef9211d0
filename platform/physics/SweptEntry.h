#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

namespace arena {

class Collider;

// When a trigger entry is (or would have been) reported: its step, then the ids of its two
// colliders, lower first. Entries are reported in this order, so comparing two tells which came
// first.
struct EntryOrder {
    long step = 0;
    uint32_t a = 0;
    uint32_t b = 0;

    static EntryOrder Last() {
        return {std::numeric_limits<long>::max(), std::numeric_limits<uint32_t>::max(),
                std::numeric_limits<uint32_t>::max()};
    }
    bool operator<(const EntryOrder& o) const {
        return step != o.step ? step < o.step : a != o.a ? a < o.a : b < o.b;
    }
    bool operator<=(const EntryOrder& o) const { return !(o < *this); }
};

// A grid ball a sweeping trigger entered: the ball, where its object stood, and when the entry
// would have been reported (the first one while the ball stood there).
struct SweptEntry {
    Collider* ball = nullptr;
    glm::vec3 position{0.0f};
    EntryOrder order;
};

}  // namespace arena
