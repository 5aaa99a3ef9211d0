#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace arena {

// A picture (or a plain coloured rectangle when no sprite is set) over the rectangle.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0
                         // bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle
    // Sliced: canvas units per picture pixel of the sprite's border (its corners keep this size,
    // all shrunk alike when the rectangle is too small for them).
    float sliceScale = 1.0f;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace arena
