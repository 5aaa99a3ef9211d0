#include "content/arena/FloorModels.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace arena {

namespace {

constexpr float kTileSide = 1.94f;     // a thin dark seam between neighbours reads as a grid
constexpr float kTileDepth = 1.0f;
constexpr float kTileRounding = 0.14f;
// One step round each edge: with the normals bent along it, it shades as round as more steps at a
// phone's size, and the floor is most of a match frame's triangles (over a thousand tiles in view:
// a software renderer spent well over half its frame on them at two steps).
constexpr int kTileRoundingSteps = 1;

// Keeps only the triangles whose corners all lie on the far side of the XZ plane (z >= 0).
MeshPtr HalfAlongZ(const Mesh& source) {
    auto half = std::make_shared<Mesh>(source);
    std::vector<uint32_t> kept;
    const auto& p = half->Positions();
    const auto& indices = half->Indices();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (p[indices[t]].z >= -1e-4f && p[indices[t + 1]].z >= -1e-4f && p[indices[t + 2]].z >= -1e-4f) {
            kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
        }
    }
    half->Indices() = std::move(kept);
    half->Changed();
    return half;
}

// Which face of the slab a triangle belongs to: 0-3 the sides, 4 the top, 5 the bottom. Its
// corners' normals lean the face's way, the rounded ones included.
int FaceOf(const glm::vec3& normals) {
    const glm::vec3 size = glm::abs(normals);
    if (size.y >= size.x && size.y >= size.z) {
        return normals.y > 0.0f ? 4 : 5;
    }
    if (size.x >= size.z) {
        return normals.x > 0.0f ? 0 : 2;
    }
    return normals.z > 0.0f ? 1 : 3;
}

// The flat of the bottom faces straight down, where no camera goes; its rim rounding up shows at
// the floor's edge from a low camera.
bool FlatBottom(const Mesh& tile, const uint32_t* corners) {
    for (int k = 0; k < 3; ++k) {
        if (tile.Normals()[corners[k]].y > -0.999f) {
            return false;
        }
    }
    return true;
}

// What of a side stays while a flush neighbour stands against it: the band rounding over from
// the top and the upright part, which the seams show (down to the flat middle when the camera
// looks along a seam, the rounded uprights where four tiles meet). Only the band rounding
// under, deep in the seam, goes.
bool InSeam(const Mesh& tile, const uint32_t* corners) {
    float highest = -kTileDepth;
    for (int k = 0; k < 3; ++k) {
        highest = std::max(highest, tile.Positions()[corners[k]].y);
    }
    return highest > -kTileDepth + kTileRounding + 1e-3f;
}

uint32_t AddCorner(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal) {
    mesh.Positions().push_back(position);
    mesh.Normals().push_back(normal);
    return static_cast<uint32_t>(mesh.Positions().size() - 1);
}

// Two triangles facing the way the corners' normals lean (a, b, c, d round the quad).
void AddFacingQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const bool turned = glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), n[a] + n[b] + n[c]) < 0.0f;
    auto& indices = mesh.Indices();
    if (turned) {
        indices.insert(indices.end(), {a, c, b, a, d, c});
    } else {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
}

}  // namespace

MeshPtr FloorModels::DistantTile() {
    auto tile = std::make_shared<Mesh>();
    const float half = kTileSide * 0.5f;
    const float inner = half - kTileRounding;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    AddFacingQuad(*tile, AddCorner(*tile, {-inner, 0.0f, -inner}, up), AddCorner(*tile, {inner, 0.0f, -inner}, up),
                  AddCorner(*tile, {inner, 0.0f, inner}, up), AddCorner(*tile, {-inner, 0.0f, inner}, up));
    // Each side: the rounding's one step as two bevels (the slab's own corners and normals across
    // it, mitred where sides meet, so neighbours close without a gap), then the side.
    const float bend = std::sqrt(0.5f);
    struct Ring {
        float out;   // from the centre along the side's outward direction
        float down;  // below the top
        float lean;  // 0: the normal points up, 1: outward
    };
    const Ring rings[] = {{inner, 0.0f, 0.0f},
                          {inner + kTileRounding * bend, kTileRounding * (1.0f - bend), 0.5f},
                          {half, kTileRounding, 1.0f},
                          {half, kTileDepth, 1.0f}};
    static constexpr float kOut[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& out : kOut) {
        const glm::vec3 outward(out[0], 0.0f, out[1]);
        const glm::vec3 along(-out[1], 0.0f, out[0]);
        for (size_t k = 0; k + 1 < std::size(rings); ++k) {
            const Ring& a = rings[k];
            const Ring& b = rings[k + 1];
            const glm::vec3 na = glm::normalize(glm::mix(up, outward, a.lean));
            const glm::vec3 nb = glm::normalize(glm::mix(up, outward, b.lean));
            const glm::vec3 ca = outward * a.out - glm::vec3(0.0f, a.down, 0.0f);
            const glm::vec3 cb = outward * b.out - glm::vec3(0.0f, b.down, 0.0f);
            AddFacingQuad(*tile, AddCorner(*tile, ca - along * a.out, na), AddCorner(*tile, ca + along * a.out, na),
                          AddCorner(*tile, cb + along * b.out, nb), AddCorner(*tile, cb - along * b.out, nb));
        }
    }
    tile->Changed();
    return tile;
}

float FloorModels::TileDetail() { return kTileRounding; }

MeshPtr FloorModels::Patch(const Mesh& tile, int size, float spacing) {
    auto patch = std::make_shared<Mesh>();
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            patch->Append(tile, glm::translate(glm::mat4(1.0f), {spacing * static_cast<float>(x), 0.0f,
                                                                 spacing * static_cast<float>(z)}));
        }
    }
    patch->Compact();
    return patch;
}

MeshPtr FloorModels::Tile(bool open) {
    const MeshPtr slab = MeshBuilder::RoundedBox({kTileSide, kTileDepth, kTileSide}, kTileRounding, kTileRoundingSteps);
    auto tile = std::make_shared<Mesh>();
    tile->Append(*slab, glm::translate(glm::mat4(1.0f), {0.0f, -kTileDepth * 0.5f, 0.0f}));
    // Every corner stays, used or not: the slab's full height is what the floor's gradient spans.
    std::vector<uint32_t> kept;
    const auto& indices = tile->Indices();
    const auto& normals = tile->Normals();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t* corners = &indices[t];
        const int face = FaceOf(normals[corners[0]] + normals[corners[1]] + normals[corners[2]]);
        const bool keep = open ? !FlatBottom(*tile, corners) : face == 4 || (face < 4 && InSeam(*tile, corners));
        if (keep) {
            kept.insert(kept.end(), {corners[0], corners[1], corners[2]});
        }
    }
    tile->Indices() = std::move(kept);
    tile->Changed();
    return tile;
}

MeshPtr FloorModels::Gem() {
    const MeshPtr crown = MeshBuilder::Cone(0.42f, 0.3f, 8);
    const MeshPtr pavilion = MeshBuilder::Cone(0.42f, 0.6f, 8);
    auto gem = std::make_shared<Mesh>();
    // The crown is a cut cone: a flat table on top of the girdle.
    gem->Append(*MeshBuilder::Cylinder(0.42f, 0.08f, 8), glm::translate(glm::mat4(1.0f), {0.0f, 0.04f, 0.0f}));
    glm::mat4 top = glm::translate(glm::mat4(1.0f), {0.0f, 0.2f, 0.0f});
    top = glm::scale(top, {1.0f, 0.8f, 1.0f});
    gem->Append(*crown, top);
    glm::mat4 bottom = glm::translate(glm::mat4(1.0f), {0.0f, -0.3f, 0.0f});
    bottom = glm::rotate(bottom, glm::pi<float>(), {1.0f, 0.0f, 0.0f});
    gem->Append(*pavilion, bottom);
    gem->MakeFlat();
    gem->Changed();
    return gem;
}

MeshPtr FloorModels::Magnet(const glm::vec4& body, const glm::vec4& tips) {
    const float bend = 0.34f;  // radius of the bend, to the middle of the bar
    const float bar = 0.13f;   // half the bar's thickness
    const float leg = 0.34f;   // straight length of each pole
    const float tip = 0.16f;   // length of the pole tips
    auto magnet = std::make_shared<Mesh>();
    // The bend: the far half of a flat ring, stood up so it arches over the poles.
    const MeshPtr arch = HalfAlongZ(*MeshBuilder::Torus(bend, bar, 32, 10));
    magnet->Append(*arch, glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), {1.0f, 0.0f, 0.0f}), body);
    const MeshPtr pole = MeshBuilder::Cylinder(bar, leg, 12);
    const MeshPtr cap = MeshBuilder::Cylinder(bar * 1.03f, tip, 12);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * bend;
        magnet->Append(*pole, glm::translate(glm::mat4(1.0f), {x, -leg * 0.5f, 0.0f}), body);
        magnet->Append(*cap, glm::translate(glm::mat4(1.0f), {x, -leg - tip * 0.5f, 0.0f}), tips);
    }
    // Centred on its middle so it floats evenly over its tile, and as wide as a gem.
    const float middle = (bend + bar - leg - tip) * 0.5f;
    auto centred = std::make_shared<Mesh>();
    glm::mat4 place = glm::scale(glm::mat4(1.0f), glm::vec3(1.2f));
    place = glm::translate(place, {0.0f, -middle, 0.0f});
    centred->Append(*magnet, place);
    centred->Changed();
    return centred;
}

MaterialPtr FloorModels::InterimTileMaterial(bool edge) {
    auto material = std::make_shared<Material>(ShaderKind::VerticalGradient, edge ? "TileEdge" : "TileInner");
    material->SetColor("_UpColor", edge ? glm::vec4(0.55f, 0.6f, 0.72f, 1.0f) : glm::vec4(0.8f, 0.84f, 0.92f, 1.0f));
    return material;
}

MaterialPtr FloorModels::PickupMaterial(const glm::vec4& color, const glm::vec4& glow, const char* name) {
    auto material = Material::Create(ShaderKind::Lit, color, name);
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", glm::vec4(glm::vec3(glow) * 0.4f, 1.0f));
    return material;
}

ParticleEffect FloorModels::Sparkle(const glm::vec4& color) {
    ParticleEffect effect;
    effect.main.duration = 2.0f;
    effect.main.looping = true;
    effect.main.startLifetime = {0.5f, 0.9f};
    effect.main.startSpeed = {0.1f, 0.4f};
    effect.main.startSize = {0.2f, 0.4f};
    effect.main.startColor = {glm::mix(color, glm::vec4(1.0f), 0.6f), glm::vec4(1.0f)};
    effect.main.maxParticles = 6;
    effect.main.playOnAwake = true;
    effect.emission.rateOverTime = 3.0f;
    effect.shape.type = ParticleShapeType::Sphere;
    effect.shape.radius = 0.55f;
    effect.colorOverLifetime.enabled = true;
    effect.colorOverLifetime.gradient =
        Gradient({{0.0f, glm::vec3(1.0f)}, {1.0f, glm::vec3(1.0f)}}, {{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}});
    effect.sizeOverLifetime.enabled = true;
    effect.sizeOverLifetime.size = ParticleCurve::Linear(1.0f, 0.3f);
    effect.render.blend = ParticleBlend::Additive;
    effect.render.sprite = ParticleSprite::Star;
    return effect;
}

}  // namespace arena
