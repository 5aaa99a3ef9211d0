/*
 * Runs a local advertising service as a small state machine on one clock, advanced in
 * OnFrameBegin. Initialize starts the clock, and passing two thresholds makes the service first
 * initialised, then ready. Show parks the caller's completion and gets a result from the
 * presenter, or from the headless mode when there is none. Finish only records that result, and
 * the next OnFrameBegin delivers it.
 */
#include "platform/services/AdvertisingService.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace arena {

AdvertisingService* AdvertisingService::Current() { return Runtime::CurrentSystem<AdvertisingService>(); }

void AdvertisingService::Initialize(const std::string& gameId, bool testMode) {
    initializeCalls_++;
    gameId_ = gameId;
    testMode_ = testMode;
    // A repeated call still counts and replaces the game id and test mode, but does not restart
    // the clock.
    if (initialized_ || starting_) {
        return;
    }
    starting_ = true;
    clock_ = 0.0f;
    Log::Line("ADS initialising (local service, game " + gameId + (testMode ? ", test mode)" : ")"));
}

void AdvertisingService::SetDelays(float initSeconds, float readySeconds) {
    initDelay_ = initSeconds;
    readyDelay_ = readySeconds;
}

bool AdvertisingService::IsReady(const std::string& placement) const {
    return initialized_ && ready_ && placement == "rewardedVideo" && !pending_ &&
           headless_ != HeadlessMode::Unready;
}

void AdvertisingService::SetMetaData(const AdMetaData& record) { metaData_.push_back(record); }

// A waiting completion is dropped without being called; Initialize can start the service again.
void AdvertisingService::Shutdown() {
    starting_ = initialized_ = ready_ = false;
    pending_ = nullptr;
    pendingResultSet_ = false;
}

void AdvertisingService::Show(const std::string& placement, Completion done) {
    showCalls_++;
    if (!IsReady(placement)) {
        Log::Line("ADS placement " + placement + " is not ready");
        pending_ = std::move(done);
        Finish(ShowResult::Failed);
        return;
    }
    pending_ = std::move(done);
    ready_ = false;  // the next clip loads after this one
    // Rewinds to the end of initialisation, not to zero: with the default delays the clock goes
    // from 0.5 to 2.0, so the next clip needs 1.5 seconds, counted even while this one is open.
    clock_ = initDelay_;
    if (presenter_) {
        presenter_(placement, [this](ShowResult result) { Finish(result); });
        return;
    }
    switch (headless_) {
        case HeadlessMode::Finished:
            Finish(ShowResult::Finished);
            break;
        case HeadlessMode::Skipped:
            Finish(ShowResult::Skipped);
            break;
        case HeadlessMode::Failed:
        case HeadlessMode::Unready:
            Finish(ShowResult::Failed);
            break;
    }
}

void AdvertisingService::Finish(ShowResult result) {
    // Delivered at the start of the next frame, never from inside Show.
    pendingResult_ = result;
    pendingResultSet_ = true;
}

void AdvertisingService::OnFrameBegin() {
    if (pendingResultSet_) {
        pendingResultSet_ = false;
        // Moved out before the call, so that a completion which calls Show again does not have its
        // new request wiped.
        Completion done = std::move(pending_);
        pending_ = nullptr;
        if (done) {
            done(pendingResult_);
        }
    }
    // Comes after delivery, so a Show that failed before Initialize still gets its answer.
    if (!starting_ && !initialized_) {
        return;
    }
    clock_ += Time::UnscaledDeltaTime();
    if (starting_ && clock_ >= initDelay_) {
        starting_ = false;
        initialized_ = true;
    }
    if (initialized_ && !ready_ && !pending_ && clock_ >= initDelay_ + readyDelay_) {
        ready_ = true;
    }
}

}  // namespace arena
