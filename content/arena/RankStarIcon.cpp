/*
 * Draws a five-pointed star pixel by pixel into a bitmap and offers it to the sprite library as a
 * sheet. Registering hands over DrawStar itself, not a finished picture, so the drawing waits
 * until the sheet is needed. DrawStar samples the signed distance from Star at each pixel centre
 * and turns that distance into coverage, rim and fill.
 */
#include "content/arena/RankStarIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"
#include "platform/render/SpriteLibrary.h"

namespace arena {
namespace {

constexpr int kSize = 128;
constexpr float kPi = 3.14159265358979f;

// Signed distance to a five-pointed star (negative inside), in picture units (-1..1, y up).
float Star(glm::vec2 p, float outer, float inner) {
    glm::vec2 corners[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at the top (90 degrees) and steps 36 degrees, so even corners are tips and odd
        // ones notches.
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        corners[i] = glm::vec2(std::cos(a), std::sin(a)) * (i % 2 == 0 ? outer : inner) + glm::vec2(0.0f, -0.06f);
    }
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[j];
        const glm::vec2 pa = p - a;
        const glm::vec2 ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        best = std::min(best, glm::length(pa - ba * h));
        // Even-odd test: an edge counts if it spans p.y and crosses to the right of p. The first
        // half also rules out level edges, which would divide by zero.
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

Bitmap DrawStar() {
    Bitmap picture(kSize, kSize);
    const float unit = 2.0f / static_cast<float>(kSize);
    const glm::vec3 rim(0.55f, 0.30f, 0.02f);
    const glm::vec3 gold(1.0f, 0.78f, 0.16f);
    const glm::vec3 light(1.0f, 0.95f, 0.62f);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * unit - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * unit};
            // Rounded points: the distance to a smaller star, less a radius.
            const float outline = Star(p, 0.82f, 0.36f) - 0.08f;
            const float face = outline + 0.11f;
            // One pixel is 2/128 = 0.015625 units, so coverage fades over one pixel centred on the
            // edge; the 0.11 rim is about 7 pixels wide.
            const float alpha = std::clamp(0.5f - outline / unit, 0.0f, 1.0f);
            const float inFace = std::clamp(0.5f - face / unit, 0.0f, 1.0f);
            // Lighter towards the top, so the star reads as raised at any size.
            const glm::vec3 body = glm::mix(gold, light, std::clamp(0.45f * (p.y + 0.2f), 0.0f, 0.6f));
            const glm::vec3 color = glm::mix(rim, body, inFace);
            picture.SetPixel(x, y, glm::u8vec4(glm::round(glm::vec4(color, alpha) * 255.0f)));
        }
    }
    return picture;
}

}  // namespace

void RankStarIcon::Register() {
    if (SpriteLibrary::Has(kSheet)) {
        return;
    }
    SpriteLibrary::RegisterOnDemand(kSheet, {DrawStar});  // made when first shown
}

}  // namespace arena
