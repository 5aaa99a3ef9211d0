/*
 * Holds back the advertising, analytics and social services until the player's data-collection
 * answer is known, then starts them and passes events on. Start either applies the stored answer
 * and starts the services at once, or shows the privacy screen and leaves both steps to
 * CloseDataCollection. The answer is read from the toggle through Consent and handed out by
 * UpdateDataCollection, which has to run before InitializeServices. The social SDK finishes
 * starting later, so its callback applies the answer again.
 */
#include "game/services/ServiceManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "game/menus/MenuSettings.h"
#include "game/presentation/AudioManager.h"
#include "game/services/AdsManager.h"
#include "game/shell/GameData.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/LogOnce.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/services/GameAnalytics.h"
#include "platform/services/PlatformAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Toggle.h"

namespace arena {
namespace {

constexpr const char* kFirstLaunch = "FirstLaunch";
constexpr const char* kDataCollection = "DataCollection";
constexpr const char* kProgression = "game";

// A bundled document as a file link; the browser needs an absolute path.
std::string FileLink(const char* relative) {
    // The error-code overload reports failure instead of throwing; the link then falls back to the
    // path as Assets gives it.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(Assets::Path(relative), ec);
    if (ec) {
        path = Assets::Path(relative);
    }
    // Normalising works on the text alone: "a/./b/../c" becomes "a/c".
    return "file://" + path.lexically_normal().string();
}

// Callers check for null themselves; the static LogOnce keeps repeated events from repeating the
// message.
SocialSdk* Social() {
    SocialSdk* sdk = SocialSdk::Current();
    static LogOnce noSdk;
    if (sdk == nullptr) {
        noSdk.Line("SOCIAL no social SDK in this run: app events are off");
    }
    return sdk;
}

}  // namespace

std::string ServiceManager::DefaultTermsUrl() {
#ifdef ARENA_URL_TERMS
    // A build setting that is defined but empty counts as not set, and the bundled document is
    // used.
    if (std::string(ARENA_URL_TERMS).size() > 0) {
        return ARENA_URL_TERMS;
    }
#endif
    return FileLink("docs/terms.html");
}

std::string ServiceManager::DefaultPolicyUrl() {
#ifdef ARENA_URL_POLICY
    if (std::string(ARENA_URL_POLICY).size() > 0) {
        return ARENA_URL_POLICY;
    }
#endif
    return FileLink("docs/privacy.html");
}

void ServiceManager::Awake() {
    PublishInstance(this);
    url_terms = DefaultTermsUrl();
    url_policy = DefaultPolicyUrl();
    // Nothing is collected before the player had the chance to answer.
    PlatformAnalytics::SetAutoStart(false);
}

void ServiceManager::Start() {
    // The key's presence decides, not its value. Leaving the game with the privacy screen still
    // open therefore leads here next time, where the missing answer reads as 0, a refusal.
    if (SettingsStore::HasKey(kFirstLaunch)) {
        if (analyticsToggle != nullptr) {
            // Set without notifying, because restoring a stored answer is not a new choice; the
            // call below applies it.
            analyticsToggle->SetIsOnWithoutNotify(SettingsStore::GetInt(kDataCollection, 0) == 1);
        }
        UpdateDataCollection();
        InitializeServices();
        return;
    }
    UIManager::ShowUI(UIManager::id::Privacy);
    isFirstLaunch = true;
    SettingsStore::SetInt(kFirstLaunch, 1);
}

// A missing toggle counts as a refusal.
bool ServiceManager::Consent() const {
    return analyticsToggle != nullptr && analyticsToggle->IsOn();
}

void ServiceManager::UpdateDataCollection() {
    // Tells CloseDataCollection that an answer has already been applied, so it need not apply one
    // itself.
    consentApplied_ = true;
    const bool consent = Consent();
    SettingsStore::SetInt(kDataCollection, consent ? 1 : 0);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->DataOptOut(consent);
    }
    GameAnalytics::SetEnabledEventSubmission(consent);
    SocialSdk* sdk = Social();
    // Before the SDK is initialised its two switches are skipped here; InitCallback sets them once
    // it is ready.
    if (sdk != nullptr && sdk->IsInitialized()) {
        sdk->SetAdvertiserIDCollectionEnabled(consent);
        sdk->SetAutoLogAppEventsEnabled(consent);
    }
    if (MenuSettings* settings = MenuSettings::Instance()) {
        settings->UpdateSettings();
    }
}

void ServiceManager::PlayUI(int32_t id) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUI(id);
    }
}

void ServiceManager::CloseDataCollection() {
    PlayUI(1);
    UIManager::HideUI(UIManager::id::Privacy);
    // Only the first closing on a first launch starts the services. When the screen was reopened
    // through ShowDataCollection later, closing it just hides it.
    if (isFirstLaunch) {
        isFirstLaunch = false;
        // A switch left untouched is a refusal, stored and applied as one before anything starts:
        // the settings then show what the services do, and the next launch finds the same answer.
        if (!consentApplied_) {
            UpdateDataCollection();
        }
        InitializeServices();
    }
}

void ServiceManager::PrivacyPolicy() {
    PlayUI(0);
    Device::OpenURL(url_policy);
}

void ServiceManager::TermsOfUse() {
    PlayUI(0);
    Device::OpenURL(url_terms);
}

void ServiceManager::ShowDataCollection() {
    UIManager::ShowUI(UIManager::id::Privacy);
}

// Reached from Start for a returning player and from CloseDataCollection on a first launch, both
// times with the answer already applied.
void ServiceManager::InitializeServices() {
    servicesStarts_++;
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->Initialize();
    }
    PlatformAnalyticsInitialize();
    SocialInitialize();
    ProgressAnalyticsInitialize();
}

void ServiceManager::PlatformAnalyticsInitialize() {
    PlatformAnalytics::Resume();
    Log::Line("ANALYTICS platform analytics running");
}

void ServiceManager::SocialInitialize() {
    SocialSdk* sdk = Social();
    if (sdk == nullptr) {
        return;
    }
    // An SDK still running from an earlier scene gets no second Init and so no InitCallback;
    // UpdateDataCollection has already set its switches, which leaves only the activation.
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The SDK outlives the scene; its callbacks go to whichever manager is live then.
    sdk->Init(
        [] {
            if (ServiceManager* services = ServiceManager::Instance()) {
                services->InitCallback();
            }
        },
        [](bool isGameShown) {
            if (ServiceManager* services = ServiceManager::Instance()) {
                services->OnHideGame(isGameShown);
            }
        });
}

void ServiceManager::ProgressAnalyticsInitialize() {
    GameAnalytics::Initialize();
    Log::Line("ANALYTICS game analytics running");
}

void ServiceManager::InitCallback() {
    SocialSdk* sdk = Social();
    // The callback also arrives when initialisation failed, so the state is checked before the SDK
    // is used.
    if (sdk == nullptr || !sdk->IsInitialized()) {
        Log::Line("SOCIAL initialisation failed: the game goes on without app events");
        return;
    }
    sdk->ActivateApp();
    // Read now rather than when Init was called, so a toggle changed in between still counts.
    const bool consent = Consent();
    sdk->SetAdvertiserIDCollectionEnabled(consent);
    sdk->SetAutoLogAppEventsEnabled(consent);
    Log::Line("SOCIAL initialised");
}

void ServiceManager::OnHideGame(bool isGameShown) {
    // The argument is true when the game is visible again: false freezes scaled time at 0, true
    // sets it to 1.
    Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void ServiceManager::SocialCustomEvent(const std::string& event_name) {
    SocialSdk* sdk = Social();
    // Without a logged-in user the event is dropped, not kept for later.
    if (sdk != nullptr && sdk->IsLoggedIn()) {
        sdk->LogAppEvent(event_name);
    }
}

void ServiceManager::SocialCustomEventRank() {
    SocialSdk* sdk = Social();
    if (sdk == nullptr || !sdk->IsLoggedIn()) {
        return;
    }
    const int32_t last = static_cast<int32_t>(StaticValues::rankStages.size()) - 1;
    // Clamped so that a stored stage outside the table cannot index past the names: -1 becomes 0.
    // Missing game data also gives 0.
    const int32_t stage =
        GameData::data() != nullptr ? std::clamp(GameData::data()->stat_rankId, 0, last) : 0;
    // Three stages share one name: stage 7 gives 7 / 3 = 2, the third name, while RankID still
    // carries "7".
    const std::string_view name = StaticValues::rankNames[static_cast<size_t>(stage / 3)];
    sdk->LogAppEvent("LevelAchieved",
                     {{"RankName", std::string(name)}, {"RankID", std::to_string(stage)}});
}

void ServiceManager::ProgressEventStart() {
    GameAnalytics::AddProgressionEvent(ProgressionStatus::Start, kProgression);
}

// Uses the same progression name as ProgressEventStart, which lets the two events be paired; the
// rank goes along as the event's value.
void ServiceManager::ProgressEventComplete(int32_t playerRank) {
    GameAnalytics::AddProgressionEvent(ProgressionStatus::Complete, kProgression, playerRank);
}

}  // namespace arena
