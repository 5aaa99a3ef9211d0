/*
 * Counts progression events and passes them to the outbox only while the service is both
 * initialised and enabled for submission. Both AddProgressionEvent overloads end in Emit, which
 * builds the JSON record. The flags and counters live in the current runtime, fetched on each
 * call, so a new runtime has its own.
 */
#include "platform/services/GameAnalytics.h"

#include "platform/core/Runtime.h"
#include "platform/services/Outbox.h"

namespace arena {
namespace {

struct State {
    bool initialized = false;
    bool submission = false;  // nothing leaves the device until the player's consent is applied
    int made = 0;
    int written = 0;
};

State& S() { return Runtime::CurrentState().Get<State>(); }

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the three enumerators.
    return "Start";
}

void Emit(ProgressionStatus status, const std::string& progression, const int* score) {
    State& s = S();
    // Counted before the gate, so a dropped event raises made but not written.
    s.made++;
    if (!s.initialized || !s.submission) {
        return;
    }
    nlohmann::json event = {{"category", "progression"}, {"status", StatusName(status)}, {"progression", progression}};
    // Null means the caller gave no score; a score of 0 still gets its field.
    if (score != nullptr) {
        event["score"] = *score;
    }
    Outbox::Append("gameanalytics", event);
    s.written++;
}

}  // namespace

void GameAnalytics::Initialize() { S().initialized = true; }
bool GameAnalytics::IsInitialized() { return S().initialized; }
void GameAnalytics::SetEnabledEventSubmission(bool enabled) { S().submission = enabled; }
bool GameAnalytics::EventSubmissionEnabled() { return S().submission; }

void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Emit(status, progression, nullptr);
}

void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    Emit(status, progression, &score);
}

int GameAnalytics::EventsMade() { return S().made; }
int GameAnalytics::EventsWritten() { return S().written; }

}  // namespace arena
