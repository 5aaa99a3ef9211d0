/*
 * Counts down frames after Init, then settles whether initialisation succeeded and runs the
 * callback. LogAppEvent and ActivateApp both go through Write, which drops events until that has
 * happened and applies the consent switches to the rest.
 */
#include "platform/services/SocialSdk.h"

#include "platform/core/Runtime.h"
#include "platform/services/Outbox.h"

namespace arena {
namespace {

constexpr int kInitFrames = 3;

}  // namespace

SocialSdk* SocialSdk::Current() { return Runtime::CurrentSystem<SocialSdk>(); }

void SocialSdk::Init(InitCallback onInit, HideCallback onHide) {
    initCalls_++;
    onInit_ = std::move(onInit);
    onHide_ = std::move(onHide);
    framesToInit_ = kInitFrames;
}

void SocialSdk::OnFrameBegin() {
    if (framesToInit_ < 0) {
        return;
    }
    // From 3, the first two frames leave 2 and 1 and return; the third reaches 0 and finishes.
    if (--framesToInit_ > 0) {
        return;
    }
    // The countdown and the result are settled before the callback, which also runs after a
    // failure and so has to ask IsInitialized.
    framesToInit_ = -1;
    initialized_ = !failNext_;
    failNext_ = false;
    if (onInit_) {
        onInit_();
    }
}

void SocialSdk::SimulateOverlay(bool gameShown) {
    if (onHide_) {
        onHide_(gameShown);
    }
}

void SocialSdk::LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    Write(name, false, parameters);
}

void SocialSdk::ActivateApp() { Write("app_opened", true, {}); }

void SocialSdk::Write(const std::string& name, bool automatic, const std::map<std::string, std::string>& parameters) {
    // A dropped event is not queued for later; autoLog_ matters only for automatic events.
    if (!initialized_ || (automatic && !autoLog_)) {
        return;
    }
    nlohmann::json event = {{"event", name}};
    if (!parameters.empty()) {
        event["parameters"] = parameters;
    }
    if (!user_.empty()) {
        event["user"] = user_;
    }
    if (advertiserId_) {
        event["advertiser_id"] = "local-device";
    }
    Outbox::Append("social", event);
}

}  // namespace arena
