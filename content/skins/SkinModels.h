#pragma once

#include "content/skins/SkinLooks.h"
#include "platform/render/Mesh.h"

namespace arena {

// The 25 skin models, each made in code from simple shapes and coloured with
// its look: a ball, a cube, a bunny, a cat and so on, each with a silhouette
// of its own so players tell them apart at a glance from the match camera.
// Every model takes the same room: its body kFootprint across at its widest (boxy
// ones a little less, since a square covers more floor than a disc of the same
// width; thin horns, wings and spikes may stick out a little further),
// centred on the body's centre with its bottom at kBottom, facing -z (towards
// the match camera). Every call makes a fresh shared mesh.
class SkinModels {
public:
    enum class Detail { Arena, Menu };  // the menu model is seen large, so it gets rounder shapes

    static constexpr float kFootprint = 1.1f;  // the body's diameter and a little
    static constexpr float kBottom = -0.55f;   // where the body meets the floor
    static constexpr float kExtraReach = 1.22f;  // thin parts (horns, wings) may reach this share past it

    static MeshPtr Model(int skin, const SkinLook& look, Detail detail);
};

}  // namespace arena
