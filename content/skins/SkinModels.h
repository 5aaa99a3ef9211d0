#pragma once

#include "content/skins/SkinLooks.h"
#include "platform/render/Mesh.h"

namespace arena {

// The 25 skin models, each made in code from simple shapes and coloured with
// its look: a ball, a cube, a bunny, a cat and so on, each with a silhouette
// of its own so players tell them apart at a glance from the match camera.
// Models are about 1.1 units across, centred on the body's centre, facing -z
// (towards the match camera). Every call makes a fresh shared mesh.
class SkinModels {
public:
    enum class Detail { Arena, Menu };  // the menu model is seen large, so it gets rounder shapes

    static MeshPtr Model(int skin, const SkinLook& look, Detail detail);
};

}  // namespace arena
