#pragma once

#include <cstdint>
#include <string>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/services/AdvertisingService.h"

namespace arena {

// The game's side of the advertising service: starts it with the game's
// identifier, passes the data-collection consent on, plays the rewarded video
// the results screen offers and grants its bonus when it was watched to the
// end. The service itself is an engine system; without one every call is a
// no-op with one log line.
class AdsManager : public Component, public SingleInstance<AdsManager> {
public:
    static const std::string ads_id;  // the build setting ARENA_ADS_GAME_ID, seven decimal digits
    // Ad type of the run's latest request; 0 is the results bonus. The run's, not the scene's:
    // the video's report may come after the scene that asked is gone.
    static int32_t& currentType();

    void Awake() override;
    // Focus regained while the service is not running starts it again.
    void OnApplicationFocus(bool focused) override;

    // Starts the advertising service with ads_id, test mode off.
    void Initialize();
    // Hands the consent record "gdpr"/"consent" = "true" or "false" to the service.
    void DataOptOut(bool value);
    // Plays the rewarded video when the service is running and the placement is ready;
    // a request while the service is not running only starts it.
    void ShowRewardedAD(int32_t adType);
    // The service's report when the video closed: a finished video of type 0 grants the bonus.
    void HandleShowResult(ShowResult result);
    // The results were left without the bonus: on to the main menu.
    void StartSimpleAD();

private:
    bool startedOnce_ = false;  // Initialize ran in this scene: focus may restart the service
};

}  // namespace arena
