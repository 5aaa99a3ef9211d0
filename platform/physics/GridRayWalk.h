#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/glm.hpp>

namespace arena {

// The cells of a ground-plane grid of square cells (side `cell`, cells minX..maxX by minZ..maxZ)
// that a ray crosses, nearest first (Amanatides and Woo). cellOf(v) gives the cell of a
// coordinate; visit(x, z) tests one cell and returns the distance of the nearest hit found so
// far, or infinity while there is none. Every item must be listed in each cell it covers, so the
// walk stops at the first hit no farther than the current cell's far side.
template <class CellOf, class Visit>
void WalkGridRay(const glm::vec3& origin, const glm::vec3& direction, float reach, float cell, int minX,
                 int maxX, int minZ, int maxZ, CellOf&& cellOf, Visit&& visit) {
    if (maxX < minX) {
        return;
    }
    // The part of the ray over the cells.
    float t0 = 0.0f;
    float t1 = reach;
    const float lo[2] = {static_cast<float>(minX) * cell, static_cast<float>(minZ) * cell};
    const float hi[2] = {static_cast<float>(maxX + 1) * cell, static_cast<float>(maxZ + 1) * cell};
    const float o[2] = {origin.x, origin.z};
    const float d[2] = {direction.x, direction.z};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) {
                return;
            }
            continue;
        }
        float a = (lo[axis] - o[axis]) / d[axis];
        float b = (hi[axis] - o[axis]) / d[axis];
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) {
        return;
    }
    const glm::vec3 start = origin + direction * t0;
    int at[2] = {std::clamp(cellOf(start.x), minX, maxX), std::clamp(cellOf(start.z), minZ, maxZ)};
    int step[2];
    float next[2];
    float delta[2];
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            step[axis] = 0;
            next[axis] = std::numeric_limits<float>::infinity();
            delta[axis] = std::numeric_limits<float>::infinity();
            continue;
        }
        step[axis] = d[axis] > 0.0f ? 1 : -1;
        const float edge = static_cast<float>(at[axis] + (step[axis] > 0 ? 1 : 0)) * cell;
        next[axis] = (edge - o[axis]) / d[axis];
        delta[axis] = cell / std::abs(d[axis]);
    }
    for (;;) {
        const float nearest = visit(at[0], at[1]);
        const int axis = next[0] < next[1] ? 0 : 1;
        if (nearest <= std::min(next[axis], t1) || next[axis] > t1) {
            return;
        }
        at[axis] += step[axis];
        next[axis] += delta[axis];
        if (at[0] < minX || at[0] > maxX || at[1] < minZ || at[1] > maxZ) {
            return;
        }
    }
}

}  // namespace arena
