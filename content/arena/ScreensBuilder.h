#pragma once

namespace arena {

struct ArenaContext;

// The canvas with every screen: menus, loading, countdown, clock, leaderboard, results and popups.
class ScreensBuilder {
public:
    static void Build(ArenaContext& context);
};

}  // namespace arena
