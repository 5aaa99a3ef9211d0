#include "game/services/AdsManager.h"

#include <cctype>

#include "game/menus/MainMenu.h"
#include "game/results/GameResults.h"
#include "platform/core/Log.h"
#include "platform/core/LogOnce.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

constexpr const char* kPlacement = "rewardedVideo";

bool SevenDigits(const std::string& id) {
    if (id.size() != 7) {
        return false;
    }
    for (char c : id) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// The service, or null with one log line per run: a build without it plays no videos.
AdvertisingService* Service() {
    AdvertisingService* service = AdvertisingService::Current();
    static LogOnce noService;
    if (service == nullptr) {
        noService.Line("ADS no advertising service in this run: rewarded videos are off");
    }
    return service;
}

// The service outlives scenes; the manager may not, so the result goes to whichever manager is
// live.
void DeliverResult(ShowResult result) {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->HandleShowResult(result);
    }
}

}  // namespace

const std::string AdsManager::ads_id = ARENA_ADS_GAME_ID;

int32_t& AdsManager::currentType() {
    struct LastRequest {
        int32_t type = 0;
    };
    return Runtime::CurrentState().Get<LastRequest>().type;
}

void AdsManager::Awake() {
    PublishInstance(this);
    if (!SevenDigits(ads_id)) {
        Log::Line("ADS game identifier '" + ads_id +
                  "' is not seven digits; the service may refuse it");
    }
}

void AdsManager::Initialize() {
    AdvertisingService* service = Service();
    if (service == nullptr) {
        return;
    }
    startedOnce_ = true;
    service->Initialize(ads_id, false);
}

void AdsManager::OnApplicationFocus(bool focused) {
    // Only a service that was started once is restarted: the first focus of a first launch must
    // not start it before the player has answered the privacy screen.
    if (!focused || !startedOnce_) {
        return;
    }
    AdvertisingService* service = Service();
    if (service != nullptr && !service->IsInitialized()) {
        Initialize();
    }
}

void AdsManager::DataOptOut(bool value) {
    AdvertisingService* service = Service();
    if (service == nullptr) {
        return;
    }
    AdMetaData record;
    record.category = "gdpr";
    record.values["consent"] = value ? "true" : "false";
    service->SetMetaData(record);
}

void AdsManager::ShowRewardedAD(int32_t adType) {
    currentType() = adType;
    AdvertisingService* service = Service();
    if (service == nullptr) {
        return;
    }
    if (!service->IsInitialized()) {
        Initialize();
        return;
    }
    if (!service->IsReady(kPlacement)) {
        return;
    }
    service->Show(kPlacement, &DeliverResult);
}

void AdsManager::HandleShowResult(ShowResult result) {
    if (result != ShowResult::Finished || currentType() != 0) {
        return;
    }
    if (GameResults* results = GameResults::Instance()) {
        results->FinishRewardedAds();
    }
}

void AdsManager::StartSimpleAD() {
    if (MainMenu* menu = MainMenu::Instance()) {
        menu->Show();
    }
}

}  // namespace arena
