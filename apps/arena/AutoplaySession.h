#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include <glm/glm.hpp>

#include "apps/arena/ArenaOptions.h"

namespace arena {

class Autopilot;
class ScriptedTouches;

// A whole headless session as a person would play it: answers the privacy
// screen of the first launch, presses play in the main menu, lets the
// autopilot play the match, answers the bonus offer on the results screen,
// continues to the main menu (which saves) and starts the next match, until
// the requested number of matches is played. With --report json it writes one
// JSON object per match and line to out. It drives the game only between
// frames, through the operations the screens' controls call.
class AutoplaySession {
public:
    // touches: the touch script the autopilot swipes on, owned by the runtime's InputSystem.
    // out: where the report lines go (not owned; stdout in the program).
    AutoplaySession(const ArenaOptions& options, ScriptedTouches* touches, std::FILE* out);

    // Looks at the game after a frame and takes the next step; true once the
    // last match is back in the main menu (the caller then quits, which saves).
    bool AfterFrame();

    int MatchesPlayed() const { return played_; }
    // A step of the session waited far longer than any match needs (logged); the session gave up.
    bool Stuck() const { return stuck_; }

private:
    enum class Phase { Launching, Menu, Match, Results, Done };

    void AttachAutopilot();
    bool AnswerPrivacy();
    void StepMenu(double now);
    void StepMatch(double now);
    void StepResults(double now);
    void BeginMatch(double now);
    void EndMatch(double now);
    void FinishMatch(double now);
    void CountFalls();
    void CountFloorTime();
    void CountViewAhead();
    void CountReadyTiles();
    std::string ReportLine(double now) const;

    ArenaOptions options_;
    ScriptedTouches* touches_ = nullptr;
    std::FILE* out_ = nullptr;
    Autopilot* autopilot_ = nullptr;

    Phase phase_ = Phase::Launching;
    int played_ = 0;
    int menuShows_ = 0;          // main-menu displays seen so far
    double phaseSince_ = 0.0;    // game time the current phase (or its last step) began
    bool privacyAnswered_ = false;
    bool clockSeen_ = false;     // the match clock has run in this match
    int bonusTries_ = 0;
    bool bonusAnswered_ = false;
    bool stuck_ = false;

    // The match being played, for its report.
    double matchStart_ = 0.0;
    double cpuStart_ = 0.0;
    int32_t tilesStart_ = 0;
    int32_t gemsStart_ = 0;
    int32_t magnetsStart_ = 0;
    std::array<int32_t, 7> falls_{};
    std::array<int32_t, 7> respawnFalls_{};  // falls within kRespawnWindow of the body's return
    std::array<bool, 7> falling_{};
    std::array<double, 7> returnedAt_{};     // game time of the last return from a fall
    std::array<double, 7> belowFor_{};       // seconds in a row in play below the tile tops
    double longestBelow_ = 0.0;              // the longest such run of any body
    double onFloor_ = 0.0;                   // seconds the human was in play on or above the floor
    double minAhead_ = 1e9;                  // the least floor ahead of the human in the picture, seconds of travel
    double shortAhead_ = 0.0;                // seconds in play with less than kAheadWanted ahead
    glm::vec2 floorLow_{1e9f};               // the floor's extent on X and Z, read off the tiles once
    glm::vec2 floorHigh_{-1e9f};
    std::array<int32_t, 7> scores_{};
    std::array<int32_t, 7> ranking_{};
    int32_t maxSize_ = 0;
    int32_t minReady_ = 0;   // fewest ready tiles at a clock tick
    int32_t tileCount_ = 0;
    int32_t clock_ = -1;     // the clock's seconds at the last count
    int32_t rankPoints_ = -1;  // -1 while the results screen does not exist
    bool bonus_ = false;
};

}  // namespace arena
