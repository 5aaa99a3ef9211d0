#include "game/arena/TriggerFail.h"

#include <cstdio>

#include "game/arena/PlayerMove.h"
#include "game/arena/PlayerTag.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/Log.h"
#include "platform/core/LogOnce.h"
#include "platform/physics/Collider.h"

namespace arena {

void TriggerFail::OnTriggerEnter(Collider* other) {
    if (other == nullptr) {
        return;
    }
    colTag = other->Tag();
    int32_t id = 0;
    if (!PlayerTag::ReadBody(colTag, id)) {
        Log::Line("FALL VOLUME ignored a collider tagged \"" + colTag + "\": not a player id");
        return;
    }
    PlayersManager* roster = PlayersManager::Instance();
    if (roster == nullptr) {
        return;
    }
    // A body reports itself once per fall; a second report would schedule a second
    // return and cut the next life short.
    const size_t index = static_cast<size_t>(id);
    if (index < roster->playerMoves.size() && roster->playerMoves[index] != nullptr &&
        roster->playerMoves[index]->isFall) {
        // Said once per run, and built on the stack: it comes in the middle of play.
        static LogOnce repeated;
        if (repeated.First()) {
            char line[128];
            std::snprintf(line, sizeof line,
                          "FALL VOLUME ignores repeated reports of a falling body (first from player %s)",
                          colTag.c_str());
            Log::Line(line);
        }
        return;
    }
    roster->FallPlayer(id);
}

}  // namespace arena
