#pragma once

#include <string>

namespace arena {

enum class ProgressionStatus { Start, Complete, Fail };

// The game-analytics service: progression events, written to the outbox
// "gameanalytics" only while event submission is enabled; it starts disabled
// and stays so until the game applies the player's consent. Events made before
// initialisation or while submission is off are dropped, never stored.
class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();
    static void SetEnabledEventSubmission(bool enabled);
    static bool EventSubmissionEnabled();
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression, int score);
    // Events made so far, sent or not (tests).
    static int EventsMade();
    static int EventsWritten();
};

}  // namespace arena
