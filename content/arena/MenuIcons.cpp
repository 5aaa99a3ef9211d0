/*
 * Turns distance formulas into white pictures in which only the alpha carries the shape. The
 * helpers return a distance that is negative inside a figure and positive outside; minimum joins
 * two figures and maximum cuts one out of another, which is how the lock, the arrows and the skip
 * mark are put together. Draw samples such a formula at each pixel centre and turns the distance
 * into edge coverage. Register only stores makers that remember a size and a formula, so Draw runs
 * when a maker is called.
 */
#include "content/arena/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"
#include "platform/render/SpriteLibrary.h"

namespace arena {
namespace {

// Signed distances in picture units: the picture spans -1..1 on its shorter side.
using Shape = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// Adding the radius to q shrinks the box, and subtracting it at the end grows it back with round
// corners, so the outer size stays at half. The first term measures points outside; the second is
// below zero only inside.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // The clamp holds the nearest point between a and b, which gives the line round ends of radius
    // r. The two ends must differ, or this divides zero by zero.
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A triangle by its three corners (any winding).
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 e = e1 - e0;
        const glm::vec2 w = p - e0;
        const glm::vec2 d = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        return d;
    };
    const glm::vec2 d0 = edge(a, b);
    const glm::vec2 d1 = edge(b, c);
    const glm::vec2 d2 = edge(c, a);
    // Squared lengths are compared, so one root is enough for three edges.
    const float dist = std::sqrt(std::min({glm::dot(d0, d0), glm::dot(d1, d1), glm::dot(d2, d2)}));
    auto side = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 e = e1 - e0;
        const glm::vec2 w = p - e0;
        return e.x * w.y - e.y * w.x;
    };
    const float s0 = side(a, b);
    const float s1 = side(b, c);
    const float s2 = side(c, a);
    // All three signs agree for an inner point, positive for one winding and negative for the
    // other. A point on an edge counts as inside.
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -dist : dist;
}

float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}

float StarShape(glm::vec2 p) {
    // Five points: the distance to the nearest of ten edges, signed by the polygon's winding test.
    constexpr int kPoints = 5;
    constexpr float kOuter = 0.95f;
    constexpr float kInner = 0.42f;
    glm::vec2 corners[2 * kPoints];
    for (int i = 0; i < 2 * kPoints; ++i) {
        // Corner 0 points straight up and each next one is 36 degrees further, outer and inner in
        // turn. The shift of -0.05 evens out the height: the tip lies at 0.90 and the lower points
        // at about -0.82.
        const float a = 3.14159265f * 0.5f + static_cast<float>(i) * 3.14159265f / kPoints;
        const float r = (i % 2 == 0) ? kOuter : kInner;
        corners[i] = glm::vec2(std::cos(a), std::sin(a)) * r + glm::vec2(0.0f, -0.05f);
    }
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = 2 * kPoints - 1; i < 2 * kPoints; j = i++) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[j];
        best = std::min(best, Segment(p, a, b, 0.0f));
        // One end must be above p and the other not, so level edges are passed over, the division
        // is never by zero and a shared corner is not counted twice.
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

float LockShape(glm::vec2 p) {
    const float body = Box(p, {0.0f, -0.32f}, {0.62f, 0.5f}, 0.14f);
    const float outer = Circle(p, {0.0f, 0.22f}, 0.46f);
    const float inner = Circle(p, {0.0f, 0.22f}, 0.28f);
    float shackle = Cut(outer, inner);
    shackle = std::max(shackle, -(p.y - 0.1f));  // only the upper half of the ring
    // The legs span 0.28 to 0.46 on either side, the ring's own inner and outer radius, and reach
    // down into the body, so the shackle joins without a step.
    const float legs = Union(Box(p, {-0.37f, 0.1f}, {0.09f, 0.2f}, 0.0f),
                             Box(p, {0.37f, 0.1f}, {0.09f, 0.2f}, 0.0f));
    const float keyhole =
        Union(Circle(p, {0.0f, -0.22f}, 0.12f), Box(p, {0.0f, -0.42f}, {0.05f, 0.16f}, 0.03f));
    return Cut(Union(Union(body, shackle), legs), keyhole);
}

float ArrowShape(glm::vec2 p) {
    return Union(Segment(p, {0.3f, 0.62f}, {-0.32f, 0.0f}, 0.13f),
                 Segment(p, {-0.32f, 0.0f}, {0.3f, -0.62f}, 0.13f));
}

float SkipShape(glm::vec2 p) {
    const float first = Triangle(p, {-0.85f, 0.55f}, {-0.85f, -0.55f}, {-0.15f, 0.0f});
    const float second = Triangle(p, {-0.2f, 0.55f}, {-0.2f, -0.55f}, {0.5f, 0.0f});
    const float bar = Box(p, {0.68f, 0.0f}, {0.1f, 0.55f}, 0.04f);
    // Taking 0.02 off the distance grows the whole mark by that much and softens the triangles'
    // corners.
    return Union(Union(first, second), bar) - 0.02f;
}

Bitmap Draw(int width, int height, const Shape& shape) {
    Bitmap picture(width, height);
    const float unit =
        2.0f / static_cast<float>(std::min(width, height));  // picture units per pixel
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 gets the largest y, so formulas have y pointing up. A 192 by 64 picture has a
            // unit of 1/32 and spans -3 to 3 across.
            const glm::vec2 p{
                (static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(width)) * unit,
                (0.5f * static_cast<float>(height) - static_cast<float>(y) - 0.5f) * unit};
            // The edge itself gives half coverage; half a pixel inside is opaque and half a pixel
            // outside is clear.
            const float coverage = glm::clamp(0.5f - shape(p) / unit, 0.0f, 1.0f);
            picture.SetPixel(
                x, y, glm::u8vec4(255, 255, 255, static_cast<uint8_t>(coverage * 255.0f + 0.5f)));
        }
    }
    return picture;
}

// A picture made when first shown: a headless run never draws it.
SpriteLibrary::Maker Drawn(int width, int height, Shape shape) {
    return [width, height, shape = std::move(shape)] { return Draw(width, height, shape); };
}

}  // namespace

void MenuIcons::Register() {
    if (SpriteLibrary::Has(kSheet)) {
        return;
    }
    constexpr int kSize = 128;
    // The enum values index this list, so a new entry in Index needs its own maker below.
    std::vector<SpriteLibrary::Maker> sheet(kCount);
    sheet[Disc] = Drawn(kSize, kSize, [](glm::vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.96f); });
    // The capsule is three times as wide as high: the picture's half-height is 1.
    sheet[Pill] = Drawn(3 * 64, 64, [](glm::vec2 p) {
        return Box(p, {0.0f, 0.0f}, {2.94f, 0.94f}, 0.94f);
    });
    sheet[Panel] = Drawn(kSize, kSize, [](glm::vec2 p) {
        return Box(p, {0.0f, 0.0f}, {0.97f, 0.97f}, 0.22f);
    });
    sheet[Lock] = Drawn(kSize, kSize, [](glm::vec2 p) { return LockShape(p); });
    sheet[ArrowLeft] = Drawn(kSize, kSize, [](glm::vec2 p) { return ArrowShape(p); });
    sheet[ArrowRight] = Drawn(kSize, kSize, [](glm::vec2 p) { return ArrowShape({-p.x, p.y}); });
    sheet[Skip] = Drawn(kSize, kSize, [](glm::vec2 p) { return SkipShape(p); });
    sheet[Star] = Drawn(kSize, kSize, [](glm::vec2 p) { return StarShape(p); });
    sheet[Check] = Drawn(kSize, kSize, [](glm::vec2 p) {
        return Union(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f),
                     Segment(p, {-0.18f, -0.45f}, {0.65f, 0.5f}, 0.14f));
    });
    sheet[Cross] = Drawn(kSize, kSize, [](glm::vec2 p) {
        return Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                     Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
    });
    sheet[Ring] = Drawn(kSize, kSize, [](glm::vec2 p) {
        return Cut(Circle(p, {0, 0}, 0.95f), Circle(p, {0, 0}, 0.8f));
    });
    SpriteLibrary::RegisterOnDemand(kSheet, std::move(sheet));
}

}  // namespace arena
