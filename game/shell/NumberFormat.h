#pragma once

#include <cstdint>
#include <string>

namespace arena {

// Number texts of the in-match screens.
class NumberFormat {
public:
    // The value in decimal with a leading "0" when it is 9 or less (5 -> "05", 12 -> "12").
    static std::string GetDouble(int32_t value);
};

}  // namespace arena
