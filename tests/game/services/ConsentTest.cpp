/*
 * Follows the player's consent from the switch on the privacy screen to the stored setting, the
 * advertising, analytics and social services, and the label in the settings. A first launch holds
 * the services back until the screen closes, whereas a later launch applies the stored choice at
 * once. After that, flipping the switch alone is enough to update them, with no restart. The
 * helpers condense the state of the services into single answers that the cases compare.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/MenuSettings.h"
#include "game/services/AdsManager.h"
#include "game/services/ServiceManager.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;
using Id = UIManager::id;

// True as soon as one service has been touched, so a false result means that none of them has. It
// is not the opposite of the check below, since a partial start fails both expectations.
bool AnyServiceStarted() {
    return MenuArena::Ads()->InitializeCalls() > 0 || PlatformAnalytics::IsRunning() ||
           GameAnalytics::IsInitialized() || MenuArena::Social()->InitCalls() > 0;
}

// The call counts must equal 1 rather than be at least 1, so a service initialised twice fails
// here too. The advertising service must also have the game's own id and be out of test mode.
bool EveryServiceStarted() {
    return MenuArena::Ads()->InitializeCalls() == 1 &&
           MenuArena::Ads()->GameId() == AdsManager::ads_id && !MenuArena::Ads()->TestMode() &&
           PlatformAnalytics::IsRunning() && GameAnalytics::IsInitialized() &&
           MenuArena::Social()->InitCalls() == 1;
}

// The consent the advertising service heard last: "true", "false", or "" when none.
std::string LastAdsConsent() {
    const auto& records = MenuArena::Ads()->MetaData();
    if (records.empty()) {
        return "";
    }
    // A helper that returns a value can use EXPECT but not ASSERT, which returns without one; a
    // wrong category is reported and the consent is still read.
    EXPECT_EQ(records.back().category, "gdpr");
    return records.back().values.at("consent");
}

std::string DataLabel() {
    return MenuSettings::Instance()->text_data->GetText();
}

// What the settings show, what is stored and what the services do agree once the first-launch
// screen closes; a switch left untouched is a refusal, and nothing leaves before an agreement.
TEST(Consent, FirstLaunchAsksFirstAndStartsTheServicesWhenTheScreenCloses) {
    struct Case {
        const char* name;
        // An empty list means the switch is never touched; with {true, false} only the last state
        // may count.
        std::vector<bool> taps;  // the switch's states as the player leaves them, in order
        int storedAfter;
        const char* adsConsent;
        const char* label;
        bool submits;
    };
    const Case cases[] = {
        {"agreed", {true}, 1, "true", "Agreed", true},
        {"untouched", {}, 0, "false", "Disabled", false},
        {"agreed, then changed its mind", {true, false}, 0, "false", "Disabled", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuArena arena;
        arena.Launch();
        ServiceManager& services = *ServiceManager::Instance();
        EXPECT_TRUE(MenuArena::LabelsOn(Id::Privacy));
        EXPECT_TRUE(services.isFirstLaunch);
        // The flag is already stored while the screen is still open, so it records that the launch
        // happened, not that the player has answered.
        EXPECT_EQ(SettingsStore::GetInt("FirstLaunch", 0), 1);
        EXPECT_FALSE(services.analyticsToggle->IsOn()) << "the switch starts off";
        EXPECT_FALSE(GameAnalytics::EventSubmissionEnabled()) << "and so does the submission";
        // Waiting with the screen open would reveal a start that is merely delayed rather than
        // held back.
        arena.Seconds(3.0);
        EXPECT_FALSE(AnyServiceStarted());

        for (const bool on : c.taps) {
            services.analyticsToggle->SetIsOn(on);  // as a tap does
        }
        services.CloseDataCollection();
        EXPECT_TRUE(EveryServiceStarted());
        // The default of -1 tells a refusal that was stored as 0 from a choice that was never
        // stored, which matters for the untouched case.
        EXPECT_EQ(SettingsStore::GetInt("DataCollection", -1), c.storedAfter);
        EXPECT_EQ(LastAdsConsent(), c.adsConsent);
        EXPECT_EQ(GameAnalytics::EventSubmissionEnabled(), c.submits);
        EXPECT_EQ(DataLabel(), Localization::Get(c.label));
        services.ProgressEventStart();
        // Exactly one record is expected after an agreement, so nothing else may have been
        // submitted during the launch or the closing.
        EXPECT_EQ(MenuArena::Sent("gameanalytics").size(), c.submits ? 1u : 0u);
        arena.Seconds(3.0);
        EXPECT_FALSE(MenuArena::LabelsOn(Id::Privacy)) << "the screen went away";
    }
}

TEST(Consent, LaterLaunchAppliesTheStoredChoiceAndStartsOnceWithoutAsking) {
    MenuArena arena;
    // Both settings are written before the launch because the launch reads them to decide whether
    // to ask and what to apply.
    SettingsStore::SetInt("FirstLaunch", 1);
    SettingsStore::SetInt("DataCollection", 0);
    arena.Launch();
    ServiceManager& services = *ServiceManager::Instance();
    EXPECT_FALSE(MenuArena::LabelsOn(Id::Privacy));
    EXPECT_FALSE(services.analyticsToggle->IsOn());
    EXPECT_EQ(LastAdsConsent(), "false");
    EXPECT_FALSE(GameAnalytics::EventSubmissionEnabled());
    EXPECT_TRUE(EveryServiceStarted());

    // Reopened from the settings and closed: nothing starts a second time.
    MenuSettings::Instance()->SelectData();
    EXPECT_TRUE(MenuArena::LabelsOn(Id::Privacy));
    services.CloseDataCollection();
    arena.Seconds(1.0);
    // Closing the screen is what starts the services on a first launch; here they already run, so
    // the counts must stay at 1.
    EXPECT_EQ(services.ServicesStarts(), 1);
    EXPECT_EQ(MenuArena::Ads()->InitializeCalls(), 1);
    EXPECT_EQ(MenuArena::Social()->InitCalls(), 1);
}

// Each change of the switch reaches the advertising service, the analytics switches and the label.
TEST(Consent, WithdrawnAndGivenAgainReachesEveryService) {
    MenuArena arena;
    SettingsStore::SetInt("FirstLaunch", 1);
    SettingsStore::SetInt("DataCollection", 1);
    arena.Launch();
    arena.Seconds(0.5);  // the social SDK's initialisation has called back
    Toggle& toggle = *ServiceManager::Instance()->analyticsToggle;
    SocialSdk& social = *MenuArena::Social();
    ASSERT_TRUE(social.IsInitialized());
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(social.AdvertiserIDCollectionEnabled()) << "the callback applied the switch";
    EXPECT_TRUE(social.AutoLogAppEventsEnabled());
    EXPECT_EQ(DataLabel(), Localization::Get("Agreed"));

    // The checks follow directly, with no time passing and no closing of the screen, so the
    // switch's own change handler must do all of the work.
    toggle.SetIsOn(false);
    EXPECT_EQ(SettingsStore::GetInt("DataCollection"), 0);
    EXPECT_EQ(LastAdsConsent(), "false");
    EXPECT_FALSE(GameAnalytics::EventSubmissionEnabled());
    EXPECT_FALSE(social.AdvertiserIDCollectionEnabled());
    EXPECT_FALSE(social.AutoLogAppEventsEnabled());
    EXPECT_EQ(DataLabel(), Localization::Get("Disabled"));

    toggle.SetIsOn(true);
    EXPECT_EQ(SettingsStore::GetInt("DataCollection"), 1);
    EXPECT_EQ(LastAdsConsent(), "true");
    EXPECT_TRUE(GameAnalytics::EventSubmissionEnabled());
    EXPECT_TRUE(social.AdvertiserIDCollectionEnabled());
    EXPECT_EQ(DataLabel(), Localization::Get("Agreed"));
}

TEST(Consent, DocumentLinksOpenTheBundledFiles) {
    MenuArena arena;
    arena.Launch();
    ServiceManager& services = *ServiceManager::Instance();
    services.PrivacyPolicy();
    services.TermsOfUse();
    const auto& opened = Device::OpenedURLs();
    // The count is asserted because the two lines below index the list, which also fixes the
    // order: policy first, then terms.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], services.url_policy);
    EXPECT_EQ(opened[1], services.url_terms);
    for (const std::string& url : opened) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
        EXPECT_TRUE(std::ifstream(url.substr(7)).good()) << url;
    }
    EXPECT_NE(services.url_policy.find("privacy.html"), std::string::npos);
    EXPECT_NE(services.url_terms.find("terms.html"), std::string::npos);
}

}  // namespace
}  // namespace arena
