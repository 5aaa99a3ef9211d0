#pragma once

#include "platform/core/Component.h"

namespace arena {

// A rectangular clip: everything below is cut to this object's rectangle,
// for drawing and for touches. Cheaper than a stencil Mask.
class RectMask : public Component {
public:
    float padding = 0.0f;  // canvas units the clip is pulled in on every side
};

}  // namespace arena
