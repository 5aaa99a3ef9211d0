#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/EngineSystem.h"

namespace arena {

// The social-network SDK, local and private. Initialisation finishes a few
// frames after it is asked for and then calls back on the main thread. App
// events go to the outbox "social"; the app-opened report is an automatic
// event and is written only while automatic logging is on; the advertiser id
// goes with events only while its collection is on. Nobody is logged in
// unless the launch names a user. Owned by the runtime as an engine system.
class SocialSdk : public EngineSystem {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    // The current runtime's SDK, or null when none was added to it.
    static SocialSdk* Current();

    void Init(InitCallback onInit, HideCallback onHide);
    bool IsInitialized() const { return initialized_; }
    bool IsLoggedIn() const { return !user_.empty(); }
    void SetLoggedInUser(const std::string& user) { user_ = user; }
    void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
    // The app-opened report.
    void ActivateApp();
    void SetAdvertiserIDCollectionEnabled(bool enabled) { advertiserId_ = enabled; }
    void SetAutoLogAppEventsEnabled(bool enabled) { autoLog_ = enabled; }
    bool AdvertiserIDCollectionEnabled() const { return advertiserId_; }
    bool AutoLogAppEventsEnabled() const { return autoLog_; }
    // The SDK covers the game (or uncovers it): the hide callback runs.
    void SimulateOverlay(bool gameShown);
    // Makes the next initialisation fail (tests).
    void FailNextInit() { failNext_ = true; }
    int InitCalls() const { return initCalls_; }

    void OnFrameBegin() override;

private:
    void Write(const std::string& name, bool automatic, const std::map<std::string, std::string>& parameters);

    bool initialized_ = false;
    int framesToInit_ = -1;
    bool failNext_ = false;
    int initCalls_ = 0;
    std::string user_;
    bool advertiserId_ = false;
    bool autoLog_ = false;
    InitCallback onInit_;
    HideCallback onHide_;
};

}  // namespace arena
