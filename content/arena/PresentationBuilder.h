#pragma once

namespace arena {

struct ArenaContext;

// The presentation managers: camera rig, sound and music, effects, lighting themes and scenery.
class PresentationBuilder {
public:
    static void Build(ArenaContext& context);
};

}  // namespace arena
