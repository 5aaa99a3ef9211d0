#pragma once

#include "platform/core/Component.h"

namespace arena {

// A stencil mask: the graphic on the same object is the shape that clips
// everything below it (the renderer draws it into the stencil). Touches
// outside its rectangle do not reach the children. showMaskGraphic draws the shape itself too.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace arena
