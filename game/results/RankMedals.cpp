#include "game/results/RankMedals.h"

#include <string>

#include "platform/core/Log.h"

namespace arena {

void RankMedals::Awake() {
    PublishInstance(this);
    // Short tables are the scene's fault; readers check the index, this says why a picture is
    // missing.
    if (static_cast<int>(sprites.size()) < kStages ||
        static_cast<int>(colors.size()) < kRankNames) {
        Log::Line("RANK MEDALS have " + std::to_string(sprites.size()) + " pictures and " +
                  std::to_string(colors.size()) + " colours, expected 19 and 7");
    }
}

}  // namespace arena
