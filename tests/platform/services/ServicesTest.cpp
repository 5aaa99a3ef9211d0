/*
 * Runs the advertising, analytics and social services under a Runtime advanced by hand, then
 * checks what they report and what they write. The advertising and social services are systems of
 * that Runtime, so their results arrive as frames pass, while the analytics calls are static and
 * need no frame here. Analytics and social events end up as one JSON object per line in an outbox
 * file named after the service, inside a temporary data folder, and the tests read them back from
 * there.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/GameAnalytics.h"
#include "platform/services/Outbox.h"
#include "platform/services/PlatformAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "support/DataFolderScope.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// An outbox that was never written cannot be opened, so the loop ends at once and the result is
// empty; the tests use that to prove silence. A line that is not whole JSON makes parse throw,
// which fails the test.
std::vector<nlohmann::json> Lines(const std::string& service) {
    std::vector<nlohmann::json> out;
    std::ifstream in(Outbox::PathOf(service));
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

// Member order matters: the folder scope needs the directory's path, and destruction in reverse
// takes the Runtime and its services down while the data folder is still in place.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = rt.AddSystem(std::make_unique<AdvertisingService>());
        social = rt.AddSystem(std::make_unique<SocialSdk>());
    }
    // With the default step, Frames(15) passes 1.5 seconds of game time.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            rt.Frame(dt);
        }
    }
    test::TempDir dir;
    test::DataFolderScope folder{dir.Path()};  // the outbox files land here
    Runtime rt;
    AdvertisingService* ads = nullptr;
    SocialSdk* social = nullptr;
};

// Initialising and loading are separate waits: 0.6 seconds in, the service is initialised but has
// no video yet; at 2.1 seconds the video is ready.
TEST_F(ServicesTest, AdsBecomeInitialisedThenReadyAndReportTheResultInALaterFrame) {
    EXPECT_FALSE(ads->IsInitialized());
    ads->Initialize("4471902", false);
    EXPECT_FALSE(ads->IsInitialized());
    Frames(6);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    Frames(15);
    ASSERT_TRUE(ads->IsReady("rewardedVideo"));
    EXPECT_FALSE(ads->IsReady("banner"));

    for (auto [mode, expected] : {std::pair{AdvertisingService::HeadlessMode::Finished, ShowResult::Finished},
                                  std::pair{AdvertisingService::HeadlessMode::Skipped, ShowResult::Skipped},
                                  std::pair{AdvertisingService::HeadlessMode::Failed, ShowResult::Failed}}) {
        ads->SetHeadlessMode(mode);
        // Each round waits 2.5 seconds and asserts readiness again, so it does not lean on the
        // state the previous show left behind.
        Frames(25);
        ASSERT_TRUE(ads->IsReady("rewardedVideo"));
        std::vector<ShowResult> results;
        ads->Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << "never from inside Show";
        // The callback holds a reference to this round's results, so it has to be delivered before
        // the loop body ends. Comparing with a one-element list also catches a second call.
        Frames(1);
        EXPECT_EQ(results, std::vector<ShowResult>{expected});
    }
    ads->SetHeadlessMode(AdvertisingService::HeadlessMode::Unready);
    Frames(25);
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
}

// Records are kept in the order given, not merged by name: two "gdpr" records make two entries,
// and the latest is at the back.
TEST_F(ServicesTest, ConsentRecordsReachTheAdvertisingService) {
    ads->SetMetaData({"gdpr", {{"consent", "false"}}});
    ads->SetMetaData({"gdpr", {{"consent", "true"}}});
    ASSERT_EQ(ads->MetaData().size(), 2u);
    EXPECT_EQ(ads->MetaData().back().values.at("consent"), "true");
}

TEST_F(ServicesTest, GameAnalyticsWritesOnlyWhileSubmissionIsOn) {
    GameAnalytics::AddProgressionEvent(ProgressionStatus::Start, "game");  // before initialisation
    GameAnalytics::Initialize();
    GameAnalytics::AddProgressionEvent(ProgressionStatus::Start, "game");  // no consent applied yet
    GameAnalytics::SetEnabledEventSubmission(false);
    GameAnalytics::AddProgressionEvent(ProgressionStatus::Start, "game");
    GameAnalytics::SetEnabledEventSubmission(true);
    GameAnalytics::AddProgressionEvent(ProgressionStatus::Complete, "game", 6);
    // The counter takes in all four calls, even the one made before initialisation, while the
    // outbox gets just the last. Initialising alone does not turn submission on.
    EXPECT_EQ(GameAnalytics::EventsMade(), 4);
    const auto lines = Lines("gameanalytics");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["status"], "Complete");
    EXPECT_EQ(lines[0]["score"], 6);
}

// An outbox that is a pipe nobody reads would hold the game at its first event; it is refused.
TEST_F(ServicesTest, AnOutboxThatIsNotAFileIsRefusedAtOnce) {
    // mkfifo does not create missing parent folders, so the outbox's folder has to exist first.
    std::filesystem::create_directories(std::filesystem::path(Outbox::PathOf("gameanalytics")).parent_path());
    ASSERT_EQ(::mkfifo(Outbox::PathOf("gameanalytics").c_str(), 0644), 0);
    const int before = Log::LineCount();
    Outbox::Append("gameanalytics", {{"status", "Start"}});
    EXPECT_EQ(Log::LineCount() - before, 1);
    EXPECT_EQ(Log::LastLine(), "OUTBOX cannot append to " + Outbox::PathOf("gameanalytics") + ": it is a pipe, not a file");
}

TEST_F(ServicesTest, PlatformAnalyticsWaitsForResumeWhenHeld) {
    PlatformAnalytics::SetAutoStart(false);
    PlatformAnalytics::OnApplicationStart();
    EXPECT_FALSE(PlatformAnalytics::IsRunning());
    EXPECT_TRUE(Lines("platform").empty());
    PlatformAnalytics::Resume();
    EXPECT_TRUE(PlatformAnalytics::IsRunning());
    EXPECT_EQ(Lines("platform").size(), 1u);
}

// The callback is due after the first frame and by the fourth. The overlay flag starts out true so
// that the final SimulateOverlay(false) has something to change.
TEST_F(ServicesTest, SocialSdkCallsBackAFewFramesLaterAndHonoursItsSwitches) {
    int inits = 0;
    bool shown = true;
    social->Init([&] { ++inits; }, [&](bool s) { shown = s; });
    Frames(1);
    EXPECT_EQ(inits, 0);
    EXPECT_FALSE(social->IsInitialized());
    Frames(3);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(social->IsInitialized());
    EXPECT_FALSE(social->IsLoggedIn());

    social->ActivateApp();  // automatic logging is off: nothing written
    social->LogAppEvent("MatchStarted");
    social->SetAutoLogAppEventsEnabled(true);
    social->ActivateApp();
    social->SetAdvertiserIDCollectionEnabled(true);
    social->SetLoggedInUser("sam");
    social->LogAppEvent("LevelAchieved", {{"RankName", "Gold"}, {"RankID", "7"}});
    const auto lines = Lines("social");
    // The three lines are MatchStarted, app_opened and LevelAchieved. An event logged by name is
    // written even while automatic logging is off, and the advertiser id appears only on events
    // logged after its switch is turned on.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0].contains("advertiser_id"));
    EXPECT_EQ(lines[1]["event"], "app_opened");
    EXPECT_EQ(lines[2]["parameters"]["RankName"], "Gold");
    EXPECT_TRUE(lines[2].contains("advertiser_id"));

    social->SimulateOverlay(false);
    EXPECT_FALSE(shown);
}

// The callback means the attempt is over, not that it worked, so callers must ask IsInitialized.
// Events logged after a failure are dropped, and a null overlay callback is accepted.
TEST_F(ServicesTest, AFailedSocialInitialisationStillCallsBack) {
    int inits = 0;
    social->FailNextInit();
    social->Init([&] { ++inits; }, nullptr);
    Frames(5);
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(social->IsInitialized());
    social->LogAppEvent("MatchStarted");
    EXPECT_TRUE(Lines("social").empty());
}

}  // namespace
}  // namespace arena
