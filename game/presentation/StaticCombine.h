#pragma once

#include "platform/core/Component.h"

namespace arena {

// Merges the static scenery meshes below its object into combined batches
// once, before the first frame (after every scenery copy exists), then
// switches itself off for good.
class StaticCombine : public Component {
public:
    void Start() override;
};

}  // namespace arena
