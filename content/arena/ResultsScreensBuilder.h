#pragma once

#include <cstddef>
#include <string>

#include "content/arena/ScreenParts.h"

namespace arena {

struct ArenaContext;
class DataFile;

// The main menu's widgets, the results screen, the bonus offer and the
// new-rank and new-skin popups, on the screen objects ScreensBuilder made
// (index = screen id); the floating texts over the arena; and the keeper of
// the rank medals and the day streak. Runs before the menu screens' builder,
// whose skin carousel may raise the new-skin popup while it is created.
class ResultsScreensBuilder {
public:
    // Sheet and first picture of the 19 medals: the "<sprite=N>" pictures of labels, N = stage.
    static constexpr const char* kMedalSheet = "default";

    static void Build(ArenaContext& context, const ScreenParts::Screen* screens, size_t count);

    // The tuning of these screens, read from assets/ui/results.json.
    struct Tuning {
        ScreenParts::Look look;
        glm::vec4 rankColors[7];
        int tilePool = 8;
        int gemPool = 8;
        float rise = 1.8f;       // world units a floating label climbs
        float seconds = 0.9f;    // length of one floating label
        float scale = 0.02f;     // world units per canvas unit of a floating label
        float tilt = 50.0f;      // degrees a floating label leans back
        float fontSize = 90.0f;  // canvas units
    };
    // Reads the tuning of a results file; a bad field keeps its default and is counted in
    // the file's problems.
    static Tuning ReadTuning(DataFile& file);
};

}  // namespace arena
