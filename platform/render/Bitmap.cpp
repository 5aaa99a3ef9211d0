/*
 * Pixels sit in one packed byte vector, and pixel (x, y) starts at byte (y * width + x) * 4. The
 * constructor sizes that vector from the two dimensions and the other methods index it without
 * checking its length, so whoever writes through Bytes() must not resize it. FlipVertically works
 * in place, while EdgeExtended and HalfSize build a new picture and leave this one unchanged.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace arena {

Bitmap::Bitmap(int width, int height, const glm::u8vec4& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // Widened before multiplying, so a large picture's byte count does not overflow int.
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
    // Stops halfway, since going on would swap the rows back; with 5 rows, 0 and 1 trade with 4
    // and 3, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        auto top = bytes_.begin() + static_cast<long>(static_cast<size_t>(y) * row);
        auto bottom = bytes_.begin() + static_cast<long>(static_cast<size_t>(height_ - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<long>(row), bottom);
    }
}

Bitmap Bitmap::EdgeExtended(int left, int top, int width, int height) const {
    Bitmap out(width, height);
    // An empty source has no edge pixel to repeat, and the clamps below need at least one row.
    if (Empty() || out.Empty()) {
        return Empty() ? Bitmap() : out;
    }
    const size_t outRow = static_cast<size_t>(out.width_) * 4;
    for (int y = 0; y < out.height_; ++y) {
        // With top 2 and 4 source rows, output rows 0 to 2 read row 0 and rows 5 onward read row
        // 3.
        const int sy = std::clamp(y - top, 0, height_ - 1);
        const uint8_t* source = &bytes_[static_cast<size_t>(sy) * static_cast<size_t>(width_) * 4];
        uint8_t* row = &out.bytes_[static_cast<size_t>(y) * outRow];
        // The picture's own span in one copy, then the edge pixels repeated out to both sides.
        const int x0 = std::clamp(left, 0, out.width_);
        // A negative left crops: left -2, source width 5 and output width 4 copy columns 2 to 4
        // into 0 to 2, and column 3 repeats the last.
        const int x1 = std::clamp(left + width_, 0, out.width_);
        if (x1 > x0) {
            std::memcpy(row + static_cast<size_t>(x0) * 4, source + static_cast<size_t>(x0 - left) * 4,
                        static_cast<size_t>(x1 - x0) * 4);
        }
        for (int x = 0; x < x0; ++x) {
            std::memcpy(row + static_cast<size_t>(x) * 4, source, 4);
        }
        const uint8_t* last = source + static_cast<size_t>(width_ - 1) * 4;
        for (int x = std::max(x1, 0); x < out.width_; ++x) {
            std::memcpy(row + static_cast<size_t>(x) * 4, last, 4);
        }
    }
    return out;
}

Bitmap Bitmap::HalfSize() const {
    if (Empty()) {
        return Bitmap();
    }
    Bitmap out((width_ + 1) / 2, (height_ + 1) / 2);
    for (int y = 0; y < out.height_; ++y) {
        const size_t r0 = static_cast<size_t>(2 * y) * static_cast<size_t>(width_) * 4;
        // An odd last row or column is paired with itself, which keeps the reads in range.
        const size_t r1 = static_cast<size_t>(std::min(2 * y + 1, height_ - 1)) * static_cast<size_t>(width_) * 4;
        uint8_t* row = &out.bytes_[static_cast<size_t>(y) * static_cast<size_t>(out.width_) * 4];
        for (int x = 0; x < out.width_; ++x) {
            const size_t c0 = static_cast<size_t>(2 * x) * 4;
            const size_t c1 = static_cast<size_t>(std::min(2 * x + 1, width_ - 1)) * 4;
            for (size_t c = 0; c < 4; ++c) {
                const unsigned sum = bytes_[r0 + c0 + c] + bytes_[r0 + c1 + c] + bytes_[r1 + c0 + c] + bytes_[r1 + c1 + c];
                // Adding 2 rounds to nearest; four 255s give 1022 / 4 = 255, so the byte cannot
                // overflow.
                row[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace arena
