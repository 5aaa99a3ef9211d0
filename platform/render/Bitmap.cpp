#include "platform/render/Bitmap.h"

#include <algorithm>

namespace arena {

Bitmap::Bitmap(int width, int height, const glm::u8vec4& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    bytes_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

glm::u8vec4 Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return glm::u8vec4(0);
    }
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return glm::u8vec4(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]);
}

void Bitmap::SetPixel(int x, int y, const glm::u8vec4& rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    bytes_[i] = rgba.r;
    bytes_[i + 1] = rgba.g;
    bytes_[i + 2] = rgba.b;
    bytes_[i + 3] = rgba.a;
}

void Bitmap::FlipVertically() {
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_ / 2; ++y) {
        auto top = bytes_.begin() + static_cast<long>(static_cast<size_t>(y) * row);
        auto bottom = bytes_.begin() + static_cast<long>(static_cast<size_t>(height_ - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<long>(row), bottom);
    }
}

}  // namespace arena
