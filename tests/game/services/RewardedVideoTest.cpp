/*
 * Exercises rewarded video from the tap to the payout. The service has to be initialised and its
 * placement ready before a show request does anything, which is why the cases let time pass first.
 * The outcome then returns through a callback, and the results screen turns it into a bonus or
 * leaves the offer open. The last case swaps the headless answer for the game's own clip screen.
 */
#include <optional>

#include <gtest/gtest.h>

#include "game/results/GameResults.h"
#include "game/services/AdsManager.h"
#include "game/services/SponsoredClip.h"
#include "game/shell/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;
using Id = UIManager::id;

// Skips the privacy screen so that the services start with the launch; the consent value itself is
// left unset, as these cases do not depend on it.
void LaterLaunch(MenuArena& arena) {
    SettingsStore::SetInt("FirstLaunch", 1);
    arena.Launch();
}

TEST(RewardedVideo, ATapBeforeTheServiceRunsOnlyStartsItALaterTapPlays) {
    MenuArena arena;
    arena.Launch();  // first launch: the privacy screen holds the services back
    AdvertisingService& ads = *MenuArena::Ads();
    AdsManager& manager = *AdsManager::Instance();
    ASSERT_EQ(ads.InitializeCalls(), 0);
    manager.ShowRewardedAD(0);
    EXPECT_EQ(ads.InitializeCalls(), 1);
    EXPECT_EQ(ads.ShowCalls(), 0) << "nothing is shown";
    // The waits add up: at 0.25 s the service is still starting, at 0.75 s it is initialised
    // without a ready placement, and at 2.75 s the placement is ready.
    arena.Seconds(0.25);
    manager.ShowRewardedAD(0);  // initialised but not ready yet: ignored
    arena.Seconds(0.5);
    ASSERT_TRUE(ads.IsInitialized());
    manager.ShowRewardedAD(0);
    EXPECT_EQ(ads.ShowCalls(), 0) << "a placement that is not ready is ignored";
    arena.Seconds(2.0);
    ASSERT_TRUE(ads.IsReady("rewardedVideo"));
    manager.ShowRewardedAD(0);
    EXPECT_EQ(ads.ShowCalls(), 1);
    EXPECT_EQ(AdsManager::currentType(), 0);
}

// Only a video of the results bonus watched to the end pays; otherwise the offer stays open.
TEST(RewardedVideo, OnlyABonusVideoWatchedToTheEndGrantsTheBonus) {
    struct Case {
        const char* name;
        // The answer the service gives without showing anything, which lets each outcome be chosen
        // per case.
        AdvertisingService::HeadlessMode answer;
        int adType;
        int bonus;
    };
    const Case cases[] = {
        {"watched", AdvertisingService::HeadlessMode::Finished, 0, 10},
        {"skipped", AdvertisingService::HeadlessMode::Skipped, 0, 0},
        {"failed", AdvertisingService::HeadlessMode::Failed, 0, 0},
        {"another ad type", AdvertisingService::HeadlessMode::Finished, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuArena arena;
        LaterLaunch(arena);
        arena.Seconds(2.5);
        MenuArena::Ads()->SetHeadlessMode(c.answer);
        ASSERT_TRUE(MenuArena::Ads()->IsReady("rewardedVideo"));
        // The bonus is measured as a difference, so the rank the profile starts with does not
        // matter.
        const int rank = GameData::data()->rank;
        GameResults& results = *GameResults::Instance();
        results.IncreaseReward();
        if (c.adType == 0) {
            results.ShowRewardAds();
        } else {
            // Goes round the results screen, whose own button asks for type 0, to show that a
            // finished video of another type pays nothing.
            AdsManager::Instance()->ShowRewardedAD(c.adType);
        }
        EXPECT_EQ(MenuArena::Ads()->ShowCalls(), 1);
        arena.game.Frames(2);
        EXPECT_EQ(GameData::data()->rank, rank + c.bonus);
        EXPECT_EQ(results.reward_video, c.bonus > 0);
        // Leaves time for the offer to animate away, so that one still showing is really open and
        // not just closing.
        arena.Seconds(3.0);
        EXPECT_EQ(MenuArena::LabelsOn(Id::IncreaseReward), c.bonus == 0) << "the offer stays open";
    }
}

TEST(RewardedVideo, FocusRestartsAStoppedServiceOnlyAfterItWasStarted) {
    MenuArena arena;
    arena.Launch();  // first launch, not started yet
    AdvertisingService& ads = *MenuArena::Ads();
    arena.game.rt.NotifyFocus(true);
    EXPECT_EQ(ads.InitializeCalls(), 0) << "focus must not start what the player has not answered";

    AdsManager::Instance()->Initialize();
    arena.Seconds(1.0);
    arena.game.rt.NotifyFocus(true);
    EXPECT_EQ(ads.InitializeCalls(), 1) << "running: nothing to do";
    // Stops a service that had been started, the one state in which gaining focus should
    // initialise it again; losing focus must not.
    ads.Shutdown();
    arena.game.rt.NotifyFocus(false);
    EXPECT_EQ(ads.InitializeCalls(), 1);
    arena.game.rt.NotifyFocus(true);
    EXPECT_EQ(ads.InitializeCalls(), 2);
}

// The game's own clip screen as the service's presenter: a countdown, then Finished; or Skipped.
TEST(SponsoredClipScreen, PlaysWithACountdownAndReportsFinishedOrSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        MenuArena arena;
        LaterLaunch(arena);
        auto* clip = MenuArena::ScreenOf(Id::AdsTime)->Owner()->GetComponent<SponsoredClip>();
        ASSERT_NE(clip, nullptr);
        // Makes the clip screen the one that presents the service's videos, so it must come before
        // the show request.
        clip->Install();
        AdvertisingService& ads = *MenuArena::Ads();
        arena.Seconds(2.5);
        ASSERT_TRUE(ads.IsReady("rewardedVideo"));
        // Empty until the callback runs, which tells "no answer yet" apart from any of the real
        // results.
        std::optional<ShowResult> result;
        ads.Show("rewardedVideo", [&result](ShowResult r) { result = r; });
        EXPECT_TRUE(clip->Playing());
        EXPECT_TRUE(MenuArena::LabelsOn(Id::AdsTime));
        EXPECT_EQ(clip->text_countdown->GetText(), "6");
        arena.Seconds(2.5);
        // The countdown rounds up: 6 s less 2.5 s leaves 3.5 s, shown as 4.
        EXPECT_EQ(clip->text_countdown->GetText(), "4");
        EXPECT_FALSE(result.has_value());
        if (skip) {
            clip->but_skip->Click();
        } else {
            // 2.5 s and 3.4 s make 5.9 s, just short of the 6 s length; the next 0.2 s passes it
            // at 6.1 s.
            arena.Seconds(3.4);
            EXPECT_FALSE(result.has_value()) << "not before its end";
            arena.Seconds(0.2);
        }
        EXPECT_FALSE(clip->Playing());
        // The clip stops at once, but the result is looked for only after another frame, which
        // gives the callback time to arrive.
        arena.game.Frames(1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, skip ? ShowResult::Skipped : ShowResult::Finished);
        arena.Seconds(3.0);
        EXPECT_FALSE(MenuArena::LabelsOn(Id::AdsTime));
    }
}

}  // namespace
}  // namespace arena
