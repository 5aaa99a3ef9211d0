#pragma once

#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"

namespace arena {

// The 19 rank medals, drawn in code: seven rank shapes (a round bronze
// medal, a scalloped silver one, a gold sunburst, a cut diamond, a platinum
// hexagon, a winged master shield and the crowned last rank) in their rank
// colours, each stage of a rank marked by one to three stars, on a ribbon.
// They are the label font's sprites 0 to 18 (sheet kSheet), so a label can
// show a medal inline with "<sprite=N>", and the pictures of RankMedals.
class MedalArt {
public:
    static constexpr const char* kSheet = "default";
    static constexpr int kStages = 19;
    static constexpr int kRanks = 7;
    static constexpr int kSize = 256;  // pixels of each square picture

    // Registers the sheet, each medal drawn when first shown; later calls do nothing.
    static void Register();
    // The medal of stage 0..18 (clamped), kSize pixels square.
    static Bitmap Draw(int stage);
    // Rows [fromRow, toRow) of that medal into picture (kSize square), so it can be drawn in slices.
    static void DrawRows(int stage, Bitmap& picture, int fromRow, int toRow);
    // The colour of rank 0..6 (stage / 3), as the rank names are tinted.
    static glm::vec4 RankColor(int rank);
};

}  // namespace arena
