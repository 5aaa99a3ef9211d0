/*
 * Turns an integer into decimal text, with single digits padded, so 7 becomes "07".
 */
#include "game/shell/NumberFormat.h"

namespace arena {

std::string NumberFormat::GetDouble(int32_t value) {
    std::string text = std::to_string(value);
    if (value <= 9) {
        text.insert(text.begin(), '0');
    }
    return text;
}

}  // namespace arena
