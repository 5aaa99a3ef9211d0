#pragma once

#include <cstdint>
#include <string>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Toggle;

// The analytics services and the data-collection consent. The first launch
// opens the privacy screen and starts the services only when it is closed;
// later launches apply the stored choice and start them at once. The consent
// reaches the advertising service, the game-analytics submission switch and
// the social SDK's advertiser-id and automatic logging.
class ServiceManager : public Component, public SingleInstance<ServiceManager> {
public:
    std::string url_terms;   // the terms-of-use document (build setting, else the bundled file)
    std::string url_policy;  // the privacy-policy document (build setting, else the bundled file)
    Toggle* analyticsToggle = nullptr;  // scene data: on means data collection is allowed
    bool isFirstLaunch = false;         // the privacy screen is open as part of the first launch

    // Publishes the instance and holds the platform analytics' own start.
    void Awake() override;
    // First launch: the privacy screen. Later launches: the stored consent, then the services.
    void Start() override;

    // Applies the toggle's state as the consent (the toggle calls it on every change).
    void UpdateDataCollection();
    // The privacy screen's close button. On the first launch it applies the switch as it is
    // left (untouched is off: not agreed) unless a change already did, then starts the services.
    void CloseDataCollection();
    void PrivacyPolicy();
    void TermsOfUse();
    void ShowDataCollection();
    // Starts the advertising service and the three analytics services.
    void InitializeServices();
    // An app event through the social SDK, sent only while a user is logged in.
    void SocialCustomEvent(const std::string& event_name);
    // The rank event "LevelAchieved" with "RankName" and "RankID", only while a user is logged in.
    void SocialCustomEventRank();
    // Game-analytics progression "game": start at "Go!", complete with the placement index.
    void ProgressEventStart();
    void ProgressEventComplete(int32_t playerRank);

    // How many times the services were started in this run (once is right).
    int ServicesStarts() const { return servicesStarts_; }

    // The document links: the build settings ARENA_URL_TERMS / ARENA_URL_POLICY when given,
    // else file links to the documents bundled with the game.
    static std::string DefaultTermsUrl();
    static std::string DefaultPolicyUrl();

private:
    void PlatformAnalyticsInitialize();
    void SocialInitialize();
    void ProgressAnalyticsInitialize();
    void InitCallback();
    void OnHideGame(bool isGameShown);
    bool Consent() const;
    static void PlayUI(int32_t id);

    int servicesStarts_ = 0;
    bool consentApplied_ = false;  // UpdateDataCollection ran in this run
};

}  // namespace arena
