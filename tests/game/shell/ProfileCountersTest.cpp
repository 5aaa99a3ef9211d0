/*
 * Puts each saved counter at or near the largest 32-bit value, triggers the game action that
 * raises it, and checks that it stops there instead of wrapping to a negative number. The cases
 * run in order in one arena and share its profile and settings, so each sets its own start value
 * just before acting. At the end the profile goes through the save file to show that the top value
 * survives.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/PlayerMove.h"
#include "game/menus/DaysManager.h"
#include "platform/device/DeviceClock.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/results/ResultsArena.h"

namespace arena {
namespace {

using test::ResultsArena;

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

TEST(ProfileCounters, ACounterAtTheTopOfItsRangeStaysThereAndIsSavedSo) {
    ResultsArena arena;
    GameData& p = ResultsArena::Profile();
    // Functions rather than fields, because some counters live in the profile and others in
    // SettingsStore, and each is raised by a different part of the game.
    struct Case {
        const char* name;
        std::function<void()> setTop;
        std::function<void()> raise;
        std::function<int32_t()> read;
    };
    // Shared by two cases, since a won match raises both the wins key and the rank.
    const auto win = [] {
        ResultsArena::PlaceHuman(0);
        ResultsArena::Results().ShowResults();
    };
    const Case cases[] = {
        {"wins", [] { SettingsStore::SetInt("wins", kTop); }, win,
         [] { return SettingsStore::GetInt("wins"); }},
        {"rank after a win", [&] { p.rank = kTop - 5; }, win, [&] { return p.rank; }},
        {"rank after the bonus", [&] { p.rank = kTop - 5; },
         [] { ResultsArena::Results().FinishRewardedAds(); }, [&] { return p.rank; }},
        {"stat_gems", [&] { p.stat_gems = kTop; },
         [] { PlayersManager::Instance()->LootCollect(0); }, [&] { return p.stat_gems; }},
        {"stat_magnets", [&] { p.stat_magnets = kTop; },
         [] { PlayersManager::Instance()->MagnetCollect(0); }, [&] { return p.stat_magnets; }},
        {"stat_king", [&] { p.stat_king = kTop; },
         [] { PlayersManager::Instance()->UpdateKingPlayer(0); }, [&] { return p.stat_king; }},
        {"stat_blocks", [&] { p.stat_blocks = kTop; },
         [] {
             Block* tile = BlockManager::Instance()->blocks.front();
             // Calls the trigger directly with one of the human's spheres, so no physics step is
             // needed to claim the tile.
             tile->OnTriggerEnter(PlayersManager::Instance()->playerMoves.at(0)->Spheres().at(0));
         },
         [&] { return p.stat_blocks; }},
        {"day",
         [] {
             // The stored last visit is the day before the clock's date, so the update counts a
             // consecutive day instead of starting again.
             SettingsStore::SetInt("day", kTop);
             SettingsStore::SetString(
                 "dayLast",
                 std::to_string(DeviceClock::ToDateCode(DateTime::FromParts(2027, 3, 1, 12, 0))));
             DeviceClock::SetLocal(DateTime::FromParts(2027, 3, 2, 12, 0));
         },
         [] { DaysManager::Instance()->UpdateDays(); },
         [] { return SettingsStore::GetInt("day"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setTop();
        c.raise();
        EXPECT_EQ(c.read(), kTop);
    }
    ASSERT_TRUE(p.Save());
    // Wiped first, so the values checked below can only come from the file.
    p.FromSaveData(SaveData());
    p.Load();
    EXPECT_EQ(p.rank, kTop);
    EXPECT_EQ(p.stat_blocks, kTop);
}

}  // namespace
}  // namespace arena
