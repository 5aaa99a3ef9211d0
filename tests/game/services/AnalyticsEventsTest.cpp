/*
 * Checks which analytics records go out under which conditions. A launch is prepared through
 * stored settings and a social user, events are fired through ServiceManager, and the records
 * gathered for each service are read back. Social app events depend on the logged-in user and on
 * an SDK that initialised, while progression events are counted as made even when consent keeps
 * them from being written. Stored settings and the user must be in place before the launch.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/services/ServiceManager.h"
#include "game/shell/GameData.h"
#include "platform/core/Time.h"
#include "platform/storage/SettingsStore.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;

// A later launch with the given consent, past the social SDK's initialisation.
void LaunchWithConsent(MenuArena& arena, bool consent, const std::string& user) {
    // Marking the first launch as past lets the launch act on the stored choice instead of waiting
    // for the privacy screen.
    SettingsStore::SetInt("FirstLaunch", 1);
    SettingsStore::SetInt("DataCollection", consent ? 1 : 0);
    MenuArena::Social()->SetLoggedInUser(user);
    arena.Launch();
    // The social SDK calls back some time after the launch, so an event sent straight away would
    // come too early.
    arena.Seconds(0.5);
}

int AppEvents(const std::string& name) {
    int n = 0;
    for (const auto& event : MenuArena::Sent("social")) {
        n += event.at("event") == name ? 1 : 0;
    }
    return n;
}

TEST(AnalyticsEvents, AppEventsNeedALoggedInUser) {
    for (const std::string user : {"", "kim"}) {
        SCOPED_TRACE(user.empty() ? "nobody logged in" : "logged in");
        MenuArena arena;
        LaunchWithConsent(arena, true, user);
        ServiceManager& services = *ServiceManager::Instance();
        GameData::data()->stat_rankId = 7;
        for (const char* name : {"MatchStarted", "MatchComplete", "Show Increase Popup"}) {
            services.SocialCustomEvent(name);
        }
        services.SocialCustomEventRank();
        // Each name is sent once, so a logged-in user gives exactly one record per name and an
        // empty user gives none.
        const int expected = user.empty() ? 0 : 1;
        EXPECT_EQ(AppEvents("MatchStarted"), expected);
        EXPECT_EQ(AppEvents("MatchComplete"), expected);
        EXPECT_EQ(AppEvents("Show Increase Popup"), expected);
        ASSERT_EQ(AppEvents("LevelAchieved"), expected);
        if (!user.empty()) {
            // The records are held in a local so that the reference to the last one stays valid;
            // the rank event was fired last, which makes it the back element.
            const auto sent = MenuArena::Sent("social");
            const auto& rank = sent.back();
            EXPECT_EQ(rank.at("parameters").at("RankName"), "Gold")
                << "the term itself, untranslated";
            EXPECT_EQ(rank.at("parameters").at("RankID"), "7");
            EXPECT_EQ(rank.at("user"), "kim");
            EXPECT_EQ(rank.at("advertiser_id"), "local-device")
                << "consent allows the advertiser id";
        }
    }
}

// Progression events are made whatever the consent; the submission switch decides whether they
// leave.
TEST(AnalyticsEvents, ProgressionEventsAreMadeAlwaysAndWrittenOnlyWithConsent) {
    for (const bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "agreed" : "refused");
        MenuArena arena;
        LaunchWithConsent(arena, consent, "");
        ServiceManager& services = *ServiceManager::Instance();
        services.ProgressEventStart();
        services.ProgressEventComplete(0);
        services.ProgressEventComplete(6);
        // One start and two completions make 3 in both passes, so the count has to begin afresh
        // with each arena and the launch must add nothing to it.
        EXPECT_EQ(GameAnalytics::EventsMade(), 3);
        const auto sent = MenuArena::Sent("gameanalytics");
        if (!consent) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0].at("status"), "Start");
        EXPECT_EQ(sent[0].at("progression"), "game");
        EXPECT_FALSE(sent[0].contains("score"));
        EXPECT_EQ(sent[1].at("status"), "Complete");
        // A score of 0 is still written, unlike the start event, which has no score field at all.
        EXPECT_EQ(sent[1].at("score"), 0);
        EXPECT_EQ(sent[2].at("score"), 6);
    }
}

TEST(AnalyticsEvents, SocialInitialisationFailureIsLoggedAndTheOverlayPausesTheGame) {
    MenuArena arena;
    // The failure has to be armed before the launch, because the launch is what initialises the
    // SDK.
    MenuArena::Social()->FailNextInit();
    LaunchWithConsent(arena, true, "kim");
    EXPECT_FALSE(MenuArena::Social()->IsInitialized());
    ServiceManager::Instance()->SocialCustomEvent("MatchStarted");
    EXPECT_EQ(AppEvents("MatchStarted"), 0) << "a failed SDK sends nothing";

    // False stops the clock and true sets it going again, even though the SDK's initialisation
    // failed.
    MenuArena::Social()->SimulateOverlay(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    MenuArena::Social()->SimulateOverlay(true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace arena
