#pragma once

namespace arena {

// The mark of rank points wherever they are shown: a gold star with a dark rim and a light top,
// drawn in its own colours (labels draw inline pictures untinted). Registered once as the sheet
// kSheet with the one picture kStar; labels show it with kWord through their sprite words.
class RankStarIcon {
public:
    static constexpr const char* kSheet = "rankstar";
    static constexpr int kStar = 0;
    // The word the reward label's text carries after the points.
    static constexpr const char* kWord = "strs";

    // Draws and registers the sheet; later calls do nothing.
    static void Register();
};

}  // namespace arena
