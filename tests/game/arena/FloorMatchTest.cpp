#include <gtest/gtest.h>

#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/shell/ArenaMatch.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {
namespace {

// A whole match of the human standing still and six bots on the real floor:
// every contact a tile or a pickup sees carries a player's tag (nothing is
// ignored), the bots score from tiles and pickups, and the floor keeps cycling.
TEST(FloorMatch, BotsPlayAWholeMatchAndEveryContactTheFloorSeesIsAPlayers) {
    test::ArenaMatch match;
    match.ToGo();
    int lines = Log::LineCount();
    int ignored = 0;
    std::string example;
    int busiest = 0;
    for (int frame = 0; frame < 60 * 121; ++frame) {
        match.game.rt.Frame(test::ArenaMatch::kDt);
        if (Log::LineCount() != lines) {
            lines = Log::LineCount();
            const std::string line = Log::LastLine();
            if (line.rfind("Block:", 0) == 0 || line.rfind("Pickup", 0) == 0) {
                ignored++;
                example = line;
            }
        }
        if (frame % 60 == 0) {
            int away = 0;
            for (const Block* block : BlockManager::Instance()->blocks) {
                away += block->isActive ? 0 : 1;
            }
            busiest = std::max(busiest, away);
        }
    }
    EXPECT_EQ(ignored, 0) << example;
    for (int id = 1; id < PlayersManager::kPlayers; ++id) {
        EXPECT_GT(PlayersManager::playerDatas()[static_cast<size_t>(id)]->score, 40) << "bot " << id;
    }
    EXPECT_GT(busiest, 20) << "holes open under the players";
    EXPECT_LT(busiest, static_cast<int>(BlockManager::Instance()->blocks.size()) / 2) << "and close again";
    int collected = 0;
    ItemsManager* items = ItemsManager::Instance();
    for (const ItemLoot* gem : items->Loot(items->CurrentVariant())) {
        collected += gem->IsAvailable() ? 0 : 1;
    }
    EXPECT_GT(collected, 0) << "gems were taken during the match";
}

}  // namespace
}  // namespace arena
