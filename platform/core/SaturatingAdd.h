#pragma once

#include <cstdint>
#include <limits>

namespace arena {

// value + add, held at the ends of the 32-bit range instead of wrapping: a
// counter the player has run up to the top stays at the top.
inline int32_t SaturatingAdd(int32_t value, int32_t add) {
    int32_t sum = 0;
    if (__builtin_add_overflow(value, add, &sum)) {
        return add > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    return sum;
}

}  // namespace arena
