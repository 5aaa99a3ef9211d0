#pragma once

namespace arena {

class GameObject;

// Merges static scenery into few meshes so it draws in few calls. Every drawn
// MeshRenderer below root (root included) is baked, in root's space, into one
// combined mesh per material, held by a new child "Combined Mesh" of root; the
// originals are marked merged and no longer draw on their own. Moving root
// moves the batches; moving an original afterwards does not.
class StaticBatcher {
public:
    // Merges and returns the number of renderers merged (0 when fewer than two share a material).
    static int Combine(GameObject* root);
};

}  // namespace arena
