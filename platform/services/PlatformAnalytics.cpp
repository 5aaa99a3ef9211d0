/*
 * Writes one app-start record when it first runs, through a launch or through Resume. Both go
 * through StartRunning, whose running flag makes repeats do nothing. To hold the record back,
 * SetAutoStart(false) must come before OnApplicationStart.
 */
#include "platform/services/PlatformAnalytics.h"

#include "platform/core/Runtime.h"
#include "platform/services/Outbox.h"

namespace arena {
namespace {

struct State {
    bool autoStart = true;
    bool running = false;
};

State& S() { return Runtime::CurrentState().Get<State>(); }

void StartRunning() {
    if (S().running) {
        return;
    }
    S().running = true;
    Outbox::Append("platform", {{"event", "appStart"}});
}

}  // namespace

void PlatformAnalytics::SetAutoStart(bool autoStart) { S().autoStart = autoStart; }

void PlatformAnalytics::Resume() { StartRunning(); }

bool PlatformAnalytics::IsRunning() { return S().running; }

void PlatformAnalytics::OnApplicationStart() {
    if (S().autoStart) {
        StartRunning();
    }
}

}  // namespace arena
