#include "apps/arena/AutoplaySession.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "content/ViewAhead.h"
#include "game/arena/Autopilot.h"
#include "game/arena/Block.h"
#include "game/arena/BlockManager.h"
#include "game/arena/PlayerMove.h"
#include "game/menus/MainMenu.h"
#include "game/results/GameResults.h"
#include "game/services/ServiceManager.h"
#include "game/shell/GameData.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceClock.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"


namespace arena {
namespace {

// A person looks at a screen for a moment before pressing anything.
constexpr double kReadPrivacy = 0.8;
constexpr double kMenuDwell = 1.0;
constexpr double kBonusLook = 0.4;    // after the bonus popup has opened
constexpr double kVideoWait = 3.0;    // how long a requested video may take to report
constexpr int kBonusTries = 2;        // then the popup is closed without the bonus
constexpr double kContinueLook = 0.5;
// A fall this soon after a body came back counts as one the respawn caused.
constexpr double kRespawnWindow = 1.0;
constexpr float kHalfTile = 1.0f;
// The floor ahead of the human must show this many seconds of travel at the base speed.
constexpr double kAheadWanted = 0.6;
constexpr float kPhoneWidth = 1080.0f;
constexpr float kPhoneHeight = 1920.0f;
// A phase that takes longer than this (game seconds) is stuck: the session stops.
constexpr double kPhaseLimit = 400.0;

double ThreadCpuSeconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) {
        // The browser build has no per-thread CPU clock; its one thread plays the match flat
        // out, so the time that passes is the time it computes.
        clock_gettime(CLOCK_MONOTONIC, &ts);
    }
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Rounded(double value, double unit) {
    return std::round(value / unit) * unit;
}

std::string ClockText() {
    const DateTime now = DeviceClock::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return text;
}

}  // namespace

AutoplaySession::AutoplaySession(const ArenaOptions& options, ScriptedTouches* touches, std::FILE* out)
    : options_(options), touches_(touches), out_(out) {}

bool AutoplaySession::AfterFrame() {
    const double now = Time::Now();
    switch (phase_) {
        case Phase::Launching:
            if (MainMenu* menu = MainMenu::Instance(); menu != nullptr && menu->ShowCount() > 0) {
                AttachAutopilot();
                menuShows_ = menu->ShowCount();
                phase_ = Phase::Menu;
                phaseSince_ = now;
            }
            break;
        case Phase::Menu:
            StepMenu(now);
            break;
        case Phase::Match:
            StepMatch(now);
            break;
        case Phase::Results:
            StepResults(now);
            break;
        case Phase::Done:
            return true;
    }
    if (phase_ != Phase::Done && now - phaseSince_ > kPhaseLimit) {
        Log::Line("Autoplay: stuck for " + std::to_string(static_cast<int>(kPhaseLimit)) +
                  " s in one step of match " + std::to_string(played_ + 1) + "; the session stops");
        stuck_ = true;
        phase_ = Phase::Done;
    }
    return phase_ == Phase::Done;
}

// The autopilot lives in the arena scene, next to the players it steers for.
void AutoplaySession::AttachAutopilot() {
    if (autopilot_ != nullptr) {
        return;
    }
    GameObject* object = GameObject::Create("Autopilot");
    autopilot_ = object->AddComponent<Autopilot>();
    autopilot_->touches = touches_;
}

// The first launch opens the privacy screen; the answer is the toggle as the
// person leaves it, then the close button. "no" is a refusing player: the switch
// is turned off only when it is on, so consent is never applied, not even for a
// moment; "untouched" closes the screen as it opened.
bool AutoplaySession::AnswerPrivacy() {
    ServiceManager* services = ServiceManager::Instance();
    if (services == nullptr || !services->isFirstLaunch) {
        return true;
    }
    if (Toggle* toggle = services->analyticsToggle) {
        if (options_.consent == "yes") {
            toggle->SetIsOn(true);
        } else if (options_.consent == "no" && toggle->IsOn()) {
            toggle->SetIsOn(false);
        }
    } else if (options_.consent != "untouched") {
        Log::Line("Autoplay: the privacy screen has no consent toggle; closing it untouched");
    }
    services->CloseDataCollection();
    return true;
}

void AutoplaySession::StepMenu(double now) {
    if (!privacyAnswered_) {
        if (now - phaseSince_ < kReadPrivacy) {
            return;
        }
        privacyAnswered_ = AnswerPrivacy();
        phaseSince_ = now;
        return;
    }
    if (now - phaseSince_ >= kMenuDwell) {
        BeginMatch(now);
    }
}

void AutoplaySession::BeginMatch(double now) {
    matchStart_ = now;
    cpuStart_ = ThreadCpuSeconds();
    if (const GameData* profile = GameData::data()) {
        tilesStart_ = profile->stat_blocks;
        gemsStart_ = profile->stat_gems;
        magnetsStart_ = profile->stat_magnets;
    }
    falls_.fill(0);
    respawnFalls_.fill(0);
    falling_.fill(false);
    returnedAt_.fill(-1e9);
    belowFor_.fill(0.0);
    longestBelow_ = 0.0;
    onFloor_ = 0.0;
    minAhead_ = 1e9;
    shortAhead_ = 0.0;
    maxSize_ = 0;
    minReady_ = 1 << 30;
    clock_ = -1;
    clockSeen_ = false;
    bonusTries_ = 0;
    bonusAnswered_ = false;
    rankPoints_ = -1;
    bonus_ = false;
    phase_ = Phase::Match;
    phaseSince_ = now;
    MainMenu::Instance()->SelectPlay();
}

void AutoplaySession::StepMatch(double now) {
    CountFalls();
    IngameInfo* clock = IngameInfo::Instance();
    if (clock == nullptr) {
        return;
    }
    if (clock->Enabled()) {
        clockSeen_ = true;
        CountFloorTime();
        CountViewAhead();
        CountReadyTiles();
        return;
    }
    if (clockSeen_) {
        EndMatch(now);
    }
}

// While the clock runs: how long the human stands on or flies over the floor
// (over its extent, not past the border), and how long any body in play stays
// below the tile tops without falling out.
void AutoplaySession::CountFloorTime() {
    const PlayersManager* roster = PlayersManager::Instance();
    const BlockManager* tiles = BlockManager::Instance();
    if (roster == nullptr || tiles == nullptr) {
        return;
    }
    if (floorHigh_.x < floorLow_.x) {
        for (const Block* block : tiles->blocks) {
            const glm::vec3 at = block->Owner()->Position();
            floorLow_ = glm::min(floorLow_, glm::vec2(at.x, at.z) - glm::vec2(kHalfTile));
            floorHigh_ = glm::max(floorHigh_, glm::vec2(at.x, at.z) + glm::vec2(kHalfTile));
        }
    }
    const double dt = Time::DeltaTime();
    for (size_t id = 0; id < belowFor_.size() && id < roster->playerMoves.size(); ++id) {
        const PlayerMove* body = roster->playerMoves[id];
        if (body->isFall || !body->Enabled()) {
            belowFor_[id] = 0.0;
            continue;
        }
        const glm::vec3 p = body->ThisTransform()->Position();
        const bool below = p.y < StaticValues::block_initOffset;
        belowFor_[id] = below ? belowFor_[id] + dt : 0.0;
        longestBelow_ = std::max(longestBelow_, belowFor_[id]);
        const bool over = p.x >= floorLow_.x && p.z >= floorLow_.y && p.x <= floorHigh_.x && p.z <= floorHigh_.y;
        if (id == 0 && !below && over) {
            onFloor_ += dt;
        }
    }
}

// How far along its heading the floor ahead of the human is in the picture,
// as seconds of travel at the base speed, on a 9:16 phone screen.
void AutoplaySession::CountViewAhead() {
    const PlayersManager* roster = PlayersManager::Instance();
    const Camera* camera = Camera::Main();
    if (roster == nullptr || roster->playerMoves.empty() || camera == nullptr) {
        return;
    }
    const PlayerMove* body = roster->playerMoves[0];
    if (body->isFall || !body->Enabled()) {
        return;
    }
    const double seconds = ViewAhead::Distance(*camera, *body, kPhoneWidth, kPhoneHeight) / StaticValues::player_move;
    minAhead_ = std::min(minAhead_, seconds);
    if (seconds < kAheadWanted) {
        shortAhead_ += Time::DeltaTime();
    }
}

// The fewest ready tiles the floor had at any clock tick: the floor must never run out.
void AutoplaySession::CountReadyTiles() {
    const BlockManager* tiles = BlockManager::Instance();
    if (tiles == nullptr || clock_ == IngameInfo::Instance()->timeLeft) {
        return;
    }
    clock_ = IngameInfo::Instance()->timeLeft;
    int32_t ready = 0;
    for (const Block* block : tiles->blocks) {
        ready += block->isRestore && block->isActive ? 1 : 0;
    }
    tileCount_ = static_cast<int32_t>(tiles->blocks.size());
    minReady_ = std::min(minReady_, ready);
}

void AutoplaySession::CountFalls() {
    PlayersManager* roster = PlayersManager::Instance();
    if (roster == nullptr) {
        return;
    }
    for (size_t id = 0; id < falls_.size() && id < roster->playerMoves.size(); ++id) {
        const bool falling = roster->playerMoves[id]->isFall;
        const double now = Time::Now();
        if (falling && !falling_[id]) {
            falls_[id]++;
            respawnFalls_[id] += now - returnedAt_[id] <= kRespawnWindow ? 1 : 0;
        }
        if (!falling && falling_[id]) {
            returnedAt_[id] = now;
        }
        falling_[id] = falling;
    }
    if (!roster->playerMoves.empty()) {
        maxSize_ = std::max(maxSize_, roster->playerMoves[0]->CurrentSize());
    }
}

// The clock reached zero: the final ranking stands (the results screen's own
// update has already run in that frame). The device clock moves on here, so
// the next main-menu display finds the later day.
void AutoplaySession::EndMatch(double now) {
    const IngameInfo* clock = IngameInfo::Instance();
    ranking_ = clock->scoresIDs;
    const std::vector<PlayerData*>& entries = PlayersManager::playerDatas();
    for (size_t id = 0; id < scores_.size(); ++id) {
        scores_[id] = id < entries.size() ? entries[id]->score : 0;
    }
    if (options_.daysBetweenMatches > 0) {
        DeviceClock::Advance(static_cast<double>(options_.daysBetweenMatches) * 86400.0);
    }
    phase_ = Phase::Results;
    phaseSince_ = now;
}

void AutoplaySession::StepResults(double now) {
    MainMenu* menu = MainMenu::Instance();
    if (menu->ShowCount() > menuShows_) {
        menuShows_ = menu->ShowCount();
        FinishMatch(now);
        return;
    }
    GameResults* results = GameResults::Instance();
    if (results == nullptr) {
        return;
    }
    const double waited = now - phaseSince_;
    if (!bonusAnswered_) {
        // The popup opens 1 s after the results; the person reads it, then answers.
        if (waited < 1.0 + kBonusLook + kVideoWait * bonusTries_) {
            return;
        }
        if (results->reward_video) {
            bonusAnswered_ = true;
        } else if (options_.bonus == "take" && bonusTries_ < kBonusTries) {
            bonusTries_++;
            results->ShowRewardAds();
        } else {
            results->CloseRewardAds();
            bonusAnswered_ = true;
        }
        if (bonusAnswered_) {
            phaseSince_ = now;
        }
        return;
    }
    if (waited >= kContinueLook && results->but_cont != nullptr && results->but_cont->Interactable()) {
        rankPoints_ = results->rank_data + (results->reward_video ? 10 : 0);
        bonus_ = results->reward_video;
        results->but_cont->Click();
    }
}

void AutoplaySession::FinishMatch(double now) {
    played_++;
    if (out_ != nullptr && options_.report == "json") {
        const std::string line = ReportLine(now);
        std::fputs(line.c_str(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }
    if (played_ >= options_.matches) {
        phase_ = Phase::Done;
        return;
    }
    phase_ = Phase::Menu;
    phaseSince_ = now;
}

std::string AutoplaySession::ReportLine(double now) const {
    nlohmann::ordered_json line;
    line["match"] = played_;
    line["seed"] = options_.seed;
    int32_t placement = 0;
    for (size_t i = 0; i < ranking_.size(); ++i) {
        if (ranking_[i] == 0) {
            placement = static_cast<int32_t>(i);
        }
    }
    line["placement"] = placement;
    line["scores"] = scores_;
    line["ranking"] = ranking_;
    const GameData* profile = GameData::data();
    nlohmann::ordered_json human;
    human["tiles"] = profile != nullptr ? profile->stat_blocks - tilesStart_ : 0;
    human["gems"] = profile != nullptr ? profile->stat_gems - gemsStart_ : 0;
    human["magnets"] = profile != nullptr ? profile->stat_magnets - magnetsStart_ : 0;
    human["falls"] = falls_[0];
    human["max_size"] = maxSize_;
    human["on_floor_seconds"] = Rounded(onFloor_, 0.01);
    human["view_ahead_min_seconds"] = minAhead_ > 1e8 ? 0.0 : Rounded(minAhead_, 0.01);
    human["view_ahead_short_seconds"] = Rounded(shortAhead_, 0.01);
    line["human"] = human;
    line["falls"] = falls_;
    line["respawn_falls"] = respawnFalls_;
    nlohmann::ordered_json floor;
    floor["tiles"] = tileCount_;
    floor["min_ready"] = minReady_ == (1 << 30) ? 0 : minReady_;
    floor["longest_below_seconds"] = Rounded(longestBelow_, 0.01);
    line["floor"] = floor;
    line["sim_seconds"] = Rounded(now - matchStart_, 0.001);
    line["cpu_seconds"] = Rounded(ThreadCpuSeconds() - cpuStart_, 0.0001);
    if (rankPoints_ >= 0) {
        line["rank_points"] = rankPoints_;
        line["bonus"] = bonus_;
    }
    if (profile != nullptr) {
        nlohmann::ordered_json saved;
        saved["name"] = profile->player_name;
        saved["rank"] = profile->rank;
        saved["stat_rankId"] = profile->stat_rankId;
        saved["best_score"] = profile->best_score;
        saved["stat_gems"] = profile->stat_gems;
        saved["stat_magnets"] = profile->stat_magnets;
        saved["stat_blocks"] = profile->stat_blocks;
        saved["stat_king"] = profile->stat_king;
        saved["stat_days"] = profile->stat_days;
        saved["skin_selected"] = profile->skin_selected;
        // Skins 0 to 4 are free; task t unlocks skin t + 5.
        nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
        for (int skin = 0; skin < 5; ++skin) {
            unlocked.push_back(skin);
        }
        for (size_t task = 0; task < profile->skinUnlock.size(); ++task) {
            if (profile->skinUnlock[task]) {
                unlocked.push_back(static_cast<int>(task) + 5);
            }
        }
        saved["skins_unlocked"] = unlocked;
        line["profile"] = saved;
    }
    line["wins"] = SettingsStore::GetInt("wins", 0);
    line["day"] = SettingsStore::GetInt("day", 0);
    line["clock"] = ClockText();
    return line.dump();
}

}  // namespace arena
