#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace arena {

enum class ShowResult { Finished, Skipped, Failed };

// A metadata record handed to the advertising service: a category and texts by key.
struct AdMetaData {
    std::string category;
    std::map<std::string, std::string> values;
};

// The advertising service, local and private: it "loads" for a short while,
// then reports its placements ready; showing a placement hands it to a
// presenter (the game's own sponsored-clip screen, or the headless answer)
// which reports how it ended. Completion always arrives on the main thread,
// in a later frame. Owned by the runtime as an engine system.
class AdvertisingService : public EngineSystem {
public:
    using Completion = std::function<void(ShowResult)>;
    using Presenter = std::function<void(const std::string& placement, Completion done)>;
    // What headless runs answer instead of a viewer (--ads).
    enum class HeadlessMode { Finished, Skipped, Failed, Unready };

    // The current runtime's service, or null when none was added to it.
    static AdvertisingService* Current();

    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    bool IsReady(const std::string& placement) const;
    // Shows a placement; done is called once, after the clip has closed.
    void Show(const std::string& placement, Completion done);
    void SetMetaData(const AdMetaData& record);

    // Seconds of real time until initialised, then until ready.
    void SetDelays(float initSeconds, float readySeconds);
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    void SetHeadlessMode(HeadlessMode mode) { headless_ = mode; }
    // Stops the service, as when the system tears it down (focus lost for long, tests).
    void Shutdown();

    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    const std::vector<AdMetaData>& MetaData() const { return metaData_; }
    int InitializeCalls() const { return initializeCalls_; }
    int ShowCalls() const { return showCalls_; }

    void OnFrameBegin() override;

private:
    void Finish(ShowResult result);

    std::string gameId_;
    bool testMode_ = false;
    bool starting_ = false;
    bool initialized_ = false;
    bool ready_ = false;
    float clock_ = 0.0f;
    float initDelay_ = 0.5f;
    float readyDelay_ = 1.5f;
    int initializeCalls_ = 0;
    int showCalls_ = 0;
    std::vector<AdMetaData> metaData_;
    Presenter presenter_;
    HeadlessMode headless_ = HeadlessMode::Finished;
    Completion pending_;
    bool pendingResultSet_ = false;
    ShowResult pendingResult_ = ShowResult::Failed;
};

}  // namespace arena
