/*
 * Starts a real match from the main menu and checks what the start sends, then drives the roster
 * directly to see that scoring unlocks skins. Each counter is set just below its goal where the
 * profile holds it, so that a single call has to cross the threshold.
 */
#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/shell/GameData.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayersManager.h"
#include "platform/services/GameAnalytics.h"
#include "platform/storage/SettingsStore.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;

// "Go!" sends the match-start app event and the progression start; the
// human's points, gems, magnets and seconds in the lead reach the skin tasks.
TEST(MatchEvents, GoSendsTheMatchStartAndScoringReachesTheSkinTasks) {
    MenuArena arena;
    SettingsStore::SetInt("FirstLaunch", 1);
    SettingsStore::SetInt("DataCollection", 1);
    MenuArena::Social()->SetLoggedInUser("kim");
    arena.Launch();
    arena.Seconds(0.5);
    const int progressionBefore = GameAnalytics::EventsMade();
    MainMenu::Instance()->SelectPlay();
    // Steps a frame's time at a time for at most 720 steps, about 12 seconds, and stops once the
    // match display is on; the assertion after it catches a timeout.
    for (int i = 0; i < 60 * 12 && !IngameInfo::Instance()->Enabled(); ++i) {
        arena.Seconds(1.0 / 60.0);
    }
    ASSERT_TRUE(IngameInfo::Instance()->Enabled());
    EXPECT_EQ(GameAnalytics::EventsMade(), progressionBefore + 1);
    int started = 0;
    for (const auto& event : MenuArena::Sent("social")) {
        started += event.at("event") == "MatchStarted" ? 1 : 0;
    }
    EXPECT_EQ(started, 1);

    PlayersManager* roster = PlayersManager::Instance();
    GameData* profile = GameData::data();
    // Without this check the unlock below could be left over from an earlier state rather than
    // earned by the loop.
    ASSERT_FALSE(profile->skinUnlock[0]);
    for (int i = 0; i < 500; ++i) {
        roster->AddScore(0);
    }
    EXPECT_TRUE(profile->skinUnlock[0]) << "a match score of 500 meets task 0 at once";
    // One below the goal, so the unlock can only come from the next pickup raising the count to
    // 250.
    profile->stat_gems = 249;
    roster->LootCollect(0);
    EXPECT_TRUE(profile->skinUnlock[2]) << "the 250th gem meets task 2";
    profile->stat_magnets = 99;
    roster->MagnetCollect(0);
    EXPECT_TRUE(profile->skinUnlock[5]) << "the 100th magnet meets task 5";
    profile->stat_king = 499;
    roster->UpdateKingPlayer(0);
    EXPECT_TRUE(profile->skinUnlock[10]) << "the 500th second in the lead meets task 10";
}

}  // namespace
}  // namespace arena
