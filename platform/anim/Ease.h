#pragma once

namespace arena {

// Shapes of the way a value goes from one key to the next.
enum class Ease {
    Linear,
    Step,       // holds the first value until the next key
    EaseIn,     // quadratic, starts slow
    EaseOut,    // quadratic, ends slow
    EaseInOut,  // smooth step, slow at both ends
    OutBack     // overshoots a little and settles (pop-in of labels and popups)
};

// The eased fraction for a linear fraction t in [0, 1] (t is clamped first).
float ApplyEase(Ease ease, float t);

}  // namespace arena
