#pragma once

#include <glm/glm.hpp>

#include "platform/particles/ParticleEffect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace arena {

// The procedural looks of the floor: the tile slab, the gem and the magnet,
// their materials and the sparkle that marks a pickup that can be collected.
// Every call makes a fresh shared object; the floor builder makes each once.
class FloorModels {
public:
    // A slab of one tile with rounded edges, its top face at y = 0 (the tile's height). Open, it
    // is whole but for the flat of its bottom, which no camera sees; otherwise only what the
    // seams between flush tiles show stays (TileFaces). Its bounds are the whole slab's either way.
    static MeshPtr Tile(bool open = true);
    // The tile as seen from far off, where its rounding covers under a pixel: the top, the
    // rounding's step straight along each edge (square corners) and plain sides down to the
    // bottom, which serve a tile among flush ones and one beside a hole alike. Same bounds.
    static MeshPtr DistantTile();
    // size x size copies of tile in one mesh, spacing apart along +x and +z from one at the origin.
    static MeshPtr Patch(const Mesh& tile, int size, float spacing);
    // The finest shape the distant tile leaves out (the edges' rounding), in world units.
    static float TileDetail();
    // A cut gem: a crown over a deeper pavilion, faceted, about 1 unit tall.
    static MeshPtr Gem();
    // A horseshoe magnet standing upright, poles down, in vertex colours body and tips.
    static MeshPtr Magnet(const glm::vec4& body, const glm::vec4& tips);

    // The tile look used until the lighting manager hands the floor its themed materials.
    static MaterialPtr InterimTileMaterial(bool edge);
    // A lit material tinted color that glows softly in glow (bloom picks it up).
    static MaterialPtr PickupMaterial(const glm::vec4& color, const glm::vec4& glow, const char* name);
    // Slow twinkles around a pickup, tinted; a handful of particles.
    static ParticleEffect Sparkle(const glm::vec4& color);
};

}  // namespace arena
