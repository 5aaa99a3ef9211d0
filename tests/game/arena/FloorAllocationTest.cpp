#include <vector>

#include <gtest/gtest.h>

#include "game/arena/FloorArenaFixture.h"
#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/arena/PlayerMove.h"
#include "game/shell/PlayersManager.h"
#include "support/AllocationCounter.h"
#include "support/Toucher.h"

namespace arena {
namespace {

using test::FloorArena;
using test::Toucher;

// Touches a row of tiles (looked up beforehand) and takes a few pickups, then runs the floor until all are back.
void PlayTheFloor(FloorArena& arena, Collider* human, Collider* bot, const std::vector<Block*>& row) {
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->OnTriggerEnter(i % 2 == 0 ? human : bot);
    }
    ItemsManager* items = ItemsManager::Instance();
    const auto& gems = items->Loot(items->CurrentVariant());
    for (size_t i = 0; i < 6 && i < gems.size(); ++i) {
        gems[i]->OnTriggerEnter(i % 2 == 0 ? human : bot);
    }
    items->Magnets(items->CurrentVariant())[0]->OnTriggerEnter(bot);
    arena.game.Seconds(40.0);
}

// Tiles sinking and returning, pickups going and coming back: once the pools of
// the delayed calls have grown, the floor's work in play allocates nothing.
TEST(FloorAllocation, TileCyclesAndPickupReturnsAllocateNothingOnceWarm) {
    FloorArena arena;
    Collider* human = Toucher("0");
    Collider* bot = Toucher("3");
    arena.game.Seconds(1.0);
    {
        test::AllocationCounter idle;
        arena.game.Seconds(2.0);
        ASSERT_EQ(idle.Count(), 0) << "the idle arena allocates by itself; this test cannot tell the floor's share";
    }
    std::vector<Block*> rows[2];
    for (int column = 2; column < 20; ++column) {
        rows[0].push_back(arena.Tile(column, 19));
        rows[1].push_back(arena.Tile(column, 20));
    }
    PlayTheFloor(arena, human, bot, rows[0]);
    test::AllocationCounter counter;
    PlayTheFloor(arena, human, bot, rows[1]);
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace arena
