#pragma once

namespace arena {

struct ArenaContext;

// The roster: the seven players' bodies, the six bot controllers, the crown and the name and score labels.
class PlayersBuilder {
public:
    static void Build(ArenaContext& context);
};

}  // namespace arena
