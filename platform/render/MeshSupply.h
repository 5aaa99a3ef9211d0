#pragma once

#include <functional>
#include <memory>

#include "platform/render/Mesh.h"

namespace arena {

// How many meshes the supplies sharing it may make in one frame.
struct MeshPace {
    int perFrame = 4;
    long frame = -1;
    int made = 0;
};

// Makes one model's mesh on demand and keeps it only while someone holds it: the renderers
// showing that model share one supply, so it is made once while any of them shows it, and
// goes when the last lets go. A shared pace spreads the making of many over frames.
class MeshSupply {
public:
    using Maker = std::function<MeshPtr()>;

    MeshSupply(Maker make, std::shared_ptr<MeshPace> pace);
    // The mesh if it is alive, or made now when the pace allows another this frame; else null.
    MeshPtr Get(long frame);
    // The mesh, made now whatever the pace.
    MeshPtr Make();

private:
    Maker make_;
    std::shared_ptr<MeshPace> pace_;
    std::weak_ptr<Mesh> made_;
};

}  // namespace arena
