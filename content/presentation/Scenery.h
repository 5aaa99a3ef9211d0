#pragma once

#include <string>

#include "platform/core/Prefab.h"
#include "platform/render/Material.h"

namespace arena {

class GameObject;

// The scenery round the arena: floating islands, crystal clusters and clouds
// placed on the marker points of assets/presentation/scenery.json. Each group
// is one ObjectInstance over its markers; a StaticCombine on the root merges
// every piece into one batch. All pieces share one gradient material, so they
// sink into the theme's background colour towards their bottoms.
class Scenery {
public:
    static constexpr const char* kFile = "presentation/scenery.json";

    // Builds the scenery under parent (the copies are made when the scene's creation pass runs).
    static GameObject* Build(GameObject* parent, const char* relative = kFile);
    // The template of a piece by name ("island", "crystals", "cloud"); an unknown name gives an unset prefab.
    static Prefab Piece(const std::string& name, const MaterialPtr& material);
};

}  // namespace arena
