#include "content/arena/MedalArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/storage/DataFile.h"

namespace arena {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kColorFile = "ui/results.json";

// Bronze, Silver, Gold, Diamond, Platinum, Master, Last: used when the look file has none.
constexpr std::array<glm::vec4, MedalArt::kRanks> kDefaultColors = {{
    {205 / 255.0f, 127 / 255.0f, 50 / 255.0f, 1.0f},
    {200 / 255.0f, 208 / 255.0f, 222 / 255.0f, 1.0f},
    {255 / 255.0f, 200 / 255.0f, 40 / 255.0f, 1.0f},
    {110 / 255.0f, 220 / 255.0f, 255 / 255.0f, 1.0f},
    {170 / 255.0f, 240 / 255.0f, 215 / 255.0f, 1.0f},
    {200 / 255.0f, 120 / 255.0f, 255 / 255.0f, 1.0f},
    {255 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f},
}};

std::array<glm::vec4, MedalArt::kRanks> ReadColors() {
    std::array<glm::vec4, MedalArt::kRanks> colors = kDefaultColors;
    DataFile file(kColorFile);
    const nlohmann::json* list = file.Ok() ? file.Array(file.Root(), "rankColors") : nullptr;
    if (list != nullptr && list->size() < colors.size()) {
        file.Problem("rankColors", "must hold 7 colours, Bronze to Last");
    }
    for (size_t i = 0; list != nullptr && i < colors.size() && i < list->size(); ++i) {
        file.Rgba((*list)[i], "rankColors[" + std::to_string(i) + "]", colors[i]);
    }
    if (!file.Clean()) {
        Log::Line("MEDALS " + file.Report("the built-in rank colours are used where it is wrong"));
    }
    return colors;
}

// --- shapes: signed distances in picture units (-1..1 across the picture, y up) -----------

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// A closed polygon (any winding): distance to the nearest edge, negative inside.
float PolygonExact(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[j];
        best = std::min(best, Segment(p, a, b));
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

// A polygon with its bounding circle: far from it, the distance to the circle is close enough
// (only the pixels near an edge need the exact one) and saves the walk over the edges.
struct Poly {
    std::vector<glm::vec2> corners;
    glm::vec2 centre{0.0f};
    float radius = 0.0f;

    Poly() = default;
    Poly(std::initializer_list<glm::vec2> list) : Poly(std::vector<glm::vec2>(list)) {}
    Poly(std::vector<glm::vec2> list) : corners(std::move(list)) {
        for (const glm::vec2& c : corners) {
            centre += c / static_cast<float>(corners.size());
        }
        for (const glm::vec2& c : corners) {
            radius = std::max(radius, glm::length(c - centre));
        }
    }
    bool Empty() const { return corners.empty(); }
};

// Picture units. It must exceed every inset a layer takes off a shape's distance (the body's
// outline reaches 0.055 out), else the circle's distance shows as a ring around the shape.
constexpr float kFar = 0.25f;

float Polygon(glm::vec2 p, const Poly& poly) {
    const float bound = glm::length(p - poly.centre) - poly.radius;
    return bound > kFar ? bound : PolygonExact(p, poly.corners);
}

std::vector<glm::vec2> StarCorners(glm::vec2 c, int points, float outer, float inner, float turn) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = kPi * 0.5f + turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return corners;
}

std::vector<glm::vec2> RegularCorners(glm::vec2 c, int sides, float r, float turn) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(sides);
        corners.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return corners;
}

// A bar with round ends: centre, half extents.
float RoundedBar(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
    const float r = half.y;
    return Segment(p, c - glm::vec2(half.x - r, 0.0f), c + glm::vec2(half.x - r, 0.0f)) - r;
}

// --- the medal's parts ----------------------------------------------------------------------

const glm::vec2 kCentre{0.0f, -0.12f};

// Where the stars of a stage sit, and how big they are.
struct StarPlace {
    glm::vec2 centre;
    float size;
};

// Every outline of one medal, made once: the polygons cost a few edges per pixel.
struct Outlines {
    Poly body;  // empty: the body is round (bronze, silver)
    Poly behind;
    std::vector<Poly> wings;
    Poly ribbonLeft;
    Poly ribbonRight;
    Poly crown;
    std::vector<Poly> stars;
};

std::vector<glm::vec2> BodyCorners(int rank) {
    switch (rank) {
        case 2:
            return StarCorners(kCentre, 12, 0.7f, 0.58f, 0.0f);
        case 3:
            return {{0.0f, 0.5f}, {0.58f, 0.16f}, {0.0f, -0.82f}, {-0.58f, 0.16f}};
        case 4:
            return RegularCorners(kCentre, 6, 0.64f, kPi / 6.0f);
        case 5:
            return {{-0.52f, 0.44f}, {0.52f, 0.44f}, {0.56f, -0.12f}, {0.0f, -0.8f}, {-0.56f, -0.12f}};
        case 6:
            return RegularCorners(kCentre, 8, 0.63f, kPi / 8.0f);
        default:
            return {};
    }
}

std::vector<StarPlace> StarPlaces(int rank, int tier) {
    const int count = tier + 1;
    // The narrow stone and shield hold their stars higher up.
    const glm::vec2 centre = kCentre + glm::vec2(0.0f, rank == 3 ? 0.1f : (rank == 5 ? 0.04f : 0.0f));
    const float size = count == 1 ? 0.27f : (count == 2 ? 0.2f : 0.165f);
    const float spacing = count == 2 ? 0.42f : 0.36f;
    std::vector<StarPlace> places;
    for (int i = 0; i < count; ++i) {
        const float offset = static_cast<float>(i) - 0.5f * static_cast<float>(count - 1);
        // A gentle arc: the middle star of three stands a little higher.
        const float lift = count == 3 ? (offset == 0.0f ? 0.08f : -0.02f) : 0.0f;
        places.push_back({centre + glm::vec2(offset * spacing, lift), size});
    }
    return places;
}

Outlines MakeOutlines(int rank, int tier) {
    Outlines o;
    o.body = BodyCorners(rank);
    if (rank == 5) {
        for (int side = -1; side <= 1; side += 2) {
            for (int f = 0; f < 3; ++f) {
                const float y = 0.32f - 0.17f * static_cast<float>(f);
                // The tips stay inside the picture's own square, clear of its neighbours.
                const float reach = 0.88f - 0.11f * static_cast<float>(f);
                const float sx = static_cast<float>(side);
                o.wings.push_back({{0.3f * sx, y + 0.1f}, {reach * sx, y + 0.2f}, {(reach - 0.16f) * sx, y - 0.06f},
                                   {0.3f * sx, y - 0.1f}});
            }
        }
    }
    if (rank == 6) {
        o.behind = StarCorners(kCentre, 12, 0.8f, 0.62f, 0.0f);
        o.crown = {{-0.42f, 0.46f}, {0.42f, 0.46f}, {0.48f, 0.86f}, {0.22f, 0.64f}, {0.0f, 0.9f},
                   {-0.22f, 0.64f}, {-0.48f, 0.86f}};
    }
    // The tails hang from a clasp, so the ribbon ends inside the picture instead of at its edge.
    o.ribbonLeft = {{-0.36f, 0.84f}, {-0.1f, 0.84f}, {0.12f, 0.3f}, {-0.14f, 0.3f}};
    o.ribbonRight = {{0.36f, 0.84f}, {0.1f, 0.84f}, {-0.12f, 0.3f}, {0.14f, 0.3f}};
    for (const StarPlace& star : StarPlaces(rank, tier)) {
        o.stars.push_back(StarCorners(star.centre, 5, star.size, star.size * 0.45f, 0.0f));
    }
    return o;
}

float Nearest(glm::vec2 p, const std::vector<Poly>& shapes) {
    float best = 1e9f;
    for (const auto& shape : shapes) {
        best = std::min(best, Polygon(p, shape));
    }
    return best;
}

// --- painting --------------------------------------------------------------------------------

glm::vec3 Shade(const glm::vec3& base, float amount) {
    return amount >= 0.0f ? glm::mix(base, glm::vec3(1.0f), amount) : base * (1.0f + amount);
}

struct Layer {
    float distance;   // signed distance of the layer's shape
    glm::vec3 color;  // its colour at this point
};

class Painter {
public:
    Painter(int rank, int tier, glm::vec3 metal)
        : rank_(rank), metal_(metal), outlines_(MakeOutlines(rank, tier)) {}

    glm::u8vec4 Pixel(glm::vec2 p, float pixel) const {
        const float body = Body(p);
        const float stars = Nearest(p, outlines_.stars);
        // Back to front; each layer goes over what is below with its edge smoothed over one pixel.
        const float clasp = RoundedBar(p, glm::vec2(0.0f, 0.86f), glm::vec2(0.4f, 0.07f));
        const Layer layers[] = {
            {std::min(Polygon(p, outlines_.ribbonLeft), Polygon(p, outlines_.ribbonRight)), RibbonColor(p)},
            {clasp, Shade(metal_, -0.45f + 0.5f * (p.y - 0.86f) / 0.07f * 0.5f)},
            {Behind(p), Shade(metal_, -0.22f + 0.3f * p.y)},
            {body - 0.035f, Shade(metal_, -0.55f)},  // dark outline
            {body, Rim(p)},
            {body + 0.085f, Face(p)},
            {outlines_.crown.Empty() ? 1e9f : Polygon(p, outlines_.crown),
             Shade(glm::vec3(1.0f, 0.8f, 0.22f), 0.75f * (p.y - 0.7f))},
            {stars - 0.035f, Shade(metal_, -0.62f)},
            {stars, StarColor(p)},
        };
        glm::vec3 premultiplied(0.0f);
        float alpha = 0.0f;
        float nearest = 1e9f;
        glm::vec3 edgeColor(0.0f);
        for (const Layer& layer : layers) {
            const float coverage = glm::clamp(0.5f - layer.distance / pixel, 0.0f, 1.0f);
            premultiplied = layer.color * coverage + premultiplied * (1.0f - coverage);
            alpha = coverage + alpha * (1.0f - coverage);
            if (layer.distance < nearest) {
                nearest = layer.distance;
                edgeColor = layer.color;
            }
        }
        // Transparent pixels keep the colour they border, so filtering shows no dark fringe.
        const glm::vec3 color = alpha > 1e-3f ? premultiplied / alpha : edgeColor;
        return glm::u8vec4(glm::round(glm::clamp(glm::vec4(color, alpha), 0.0f, 1.0f) * 255.0f));
    }

private:
    // The body's outline; an inset shape is the same distance plus the inset.
    float Body(glm::vec2 p) const {
        if (rank_ == 0) {
            return Circle(p, kCentre, 0.62f);
        }
        if (rank_ == 1) {
            // Scalloped: a circle whose radius waves twelve times around.
            const glm::vec2 d = p - kCentre;
            return glm::length(d) - (0.6f + 0.035f * std::cos(12.0f * std::atan2(d.y, d.x)));
        }
        const float outline = Polygon(p, outlines_.body);
        return rank_ == 2 ? std::min(outline, Circle(p, kCentre, 0.6f)) : outline - 0.02f;
    }
    float Behind(glm::vec2 p) const {
        if (!outlines_.wings.empty()) {
            return Nearest(p, outlines_.wings);
        }
        return outlines_.behind.Empty() ? 1e9f : Polygon(p, outlines_.behind);
    }
    glm::vec3 RibbonColor(glm::vec2 p) const {
        const glm::vec3 ribbon = rank_ == 6 ? glm::vec3(0.62f, 0.08f, 0.16f) : glm::vec3(0.16f, 0.28f, 0.66f);
        // A light stripe down the middle of each tail.
        const float along = p.x + (p.y - 0.3f) * 0.35f * (p.x < 0.0f ? -1.0f : 1.0f);
        const float stripe = std::abs(std::abs(along) - 0.12f);
        return Shade(ribbon, stripe < 0.035f ? 0.35f : -0.1f + 0.2f * p.y);
    }
    // The rim catches the light at the top left.
    glm::vec3 Rim(glm::vec2 p) const {
        const glm::vec2 d = glm::normalize(p - kCentre + glm::vec2(1e-4f));
        const float light = glm::dot(d, glm::normalize(glm::vec2(-0.6f, 0.8f)));
        return Shade(metal_, 0.42f * light);
    }
    // The face is a soft dome: lighter towards the top left, with a sheen band.
    glm::vec3 Face(glm::vec2 p) const {
        const glm::vec2 d = p - kCentre;
        const float dome = 0.22f - 0.35f * glm::length(d - glm::vec2(-0.18f, 0.22f));
        const float band = std::exp(-std::pow((d.x + d.y * 0.8f + 0.15f) * 6.0f, 2.0f)) * 0.25f;
        glm::vec3 face = Shade(metal_, dome + band);
        if (rank_ == 3) {
            // Facets of the cut stone: alternate light and dark wedges.
            const float a = std::atan2(d.y - 0.08f, d.x);
            const int facet = static_cast<int>(std::floor((a + kPi) / (kPi / 4.0f)));
            face = Shade(face, facet % 2 == 0 ? 0.18f : -0.12f);
        }
        return face;
    }
    glm::vec3 StarColor(glm::vec2 p) const {
        return Shade(glm::vec3(1.0f, 0.96f, 0.8f), -0.1f + 0.3f * (p.y - kCentre.y));
    }

    int rank_;
    glm::vec3 metal_;
    Outlines outlines_;
};

}  // namespace

glm::vec4 MedalArt::RankColor(int rank) {
    static const std::array<glm::vec4, kRanks> colors = ReadColors();
    return colors[static_cast<size_t>(std::clamp(rank, 0, kRanks - 1))];
}

Bitmap MedalArt::Draw(int stage) {
    Bitmap picture(kSize, kSize);
    DrawRows(stage, picture, 0, kSize);
    return picture;
}

void MedalArt::DrawRows(int stage, Bitmap& picture, int fromRow, int toRow) {
    stage = std::clamp(stage, 0, kStages - 1);
    const int rank = stage / 3;
    const int tier = rank == kRanks - 1 ? 0 : stage % 3;
    const Painter painter(rank, tier, glm::vec3(RankColor(rank)));
    const float pixel = 2.0f / static_cast<float>(kSize);
    for (int y = std::max(fromRow, 0); y < std::min(toRow, std::min(kSize, picture.Height())); ++y) {
        for (int x = 0; x < std::min(kSize, picture.Width()); ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel};
            picture.SetPixel(x, y, painter.Pixel(p, pixel));
        }
    }
}

void MedalArt::Register() {
    if (SpriteLibrary::Has(kSheet)) {
        return;  // once a run: every builder that needs the pictures asks
    }
    // Painting all 19 took a third of the start-up; a screen shows one or two of them.
    SpriteLibrary::RegisterPainted(kSheet, kStages, kSize, kSize,
                                   [](int stage, Bitmap& picture, int from, int to) { DrawRows(stage, picture, from, to); });
}

}  // namespace arena
