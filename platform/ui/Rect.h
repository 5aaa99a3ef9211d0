#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace arena {

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the upper edges, like pixels: a point on XMax or YMax belongs to the neighbour.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    // The common part of two rectangles (zero size when they do not overlap).
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x);
        const float y0 = std::max(y, o.y);
        const float x1 = std::min(XMax(), o.XMax());
        const float y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static Rect MinMax(glm::vec2 lo, glm::vec2 hi) {
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool operator==(const Rect& o) const = default;
};

}  // namespace arena
