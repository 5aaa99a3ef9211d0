#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

// An RGBA picture with 8 bits per channel, top row first. Value type.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, const glm::u8vec4& fill = glm::u8vec4(0));

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // The pixel at column x, row y from the top; out-of-range reads give transparent black.
    glm::u8vec4 Pixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::u8vec4& rgba);
    // The raw bytes, 4 per pixel, rows top to bottom.
    std::vector<uint8_t>& Bytes() { return bytes_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Swaps the rows top to bottom (GL reads pictures bottom row first).
    void FlipVertically();
    // A picture of width x height holding this one at (left, top), every pixel around it a copy
    // of the nearest edge pixel (as sampling clamped to the edge would read). Empty when this is.
    Bitmap EdgeExtended(int left, int top, int width, int height) const;
    // Half the size (rounded up), each pixel the rounded mean of a 2x2 block: one mipmap step.
    Bitmap HalfSize() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace arena
