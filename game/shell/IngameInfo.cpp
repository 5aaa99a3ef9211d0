/*
 * Drives the match from a tick about once a second: it ranks the roster, redraws the leaderboard,
 * hands out catch-up points and takes one second off the clock. StartTimer enables the frame
 * updates and FinishMatch disables them when the time is used up. FillRanking writes scoresArray
 * and scoresIDs as a pair, and the drawing, the crown and the catch-up points read them, so it has
 * to run first in every tick.
 */
#include "game/shell/IngameInfo.h"

#include <charconv>
#include <string>

#include "game/results/GameResults.h"
#include "game/shell/NumberFormat.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr int kTopRows = 3;
constexpr int kPlayerRow = 3;
constexpr int32_t kHumanScoreForDoubleCatchUp = 400;

template <class T>
T* At(const std::vector<T*>& list, int index) {
    // A row the scene does not provide comes back as null, and the callers skip it.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

void AppendNumber(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion always fits and its
    // error code needs no check.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, result.ptr);
}

}  // namespace

void IngameInfo::Awake() {
    PublishInstance(this);
    // One slot per row, even when the scene has fewer images; a row without an image or text keeps
    // null and is not drawn.
    text_ranks.assign(kRows, nullptr);
    for (int row = 0; row < kRows; ++row) {
        if (Image* image = At(img_ranks, row)) {
            text_ranks[static_cast<size_t>(row)] =
                image->Owner()->GetComponentInChildren<Text>(true);
        }
    }
    rowText_.reserve(96);
}

void IngameInfo::Update() {
    timer += Time::DeltaTime();
    if (timer >= one) {
        // A long frame still takes one second off the clock: the excess is dropped.
        timer = zero;
        // Ranking comes before the clock, so the last tick still ranks the final scores before the
        // results open.
        UpdatePlayerRanks();
        if (PlayersManager* roster = PlayersManager::Instance()) {
            roster->VerifySizes();
        }
        UpdateTimer();
    }
}

void IngameInfo::StartTimer() {
    game_diff = SettingsStore::GetCount("wins");
    // A full second makes the next frame tick at once: the clock goes from 120 to 119 and first
    // shows 1 minute 59, and the 120th tick falls about 119 seconds after the start.
    timer = one;
    timeLeft = totalTime;
    SetEnabled(true);
}

void IngameInfo::UpdateTimer() {
    timeLeft -= 1;
    if (timeLeft > 0) {
        timeMin = timeLeft / 60;
        timeSec = timeLeft % 60;
        if (text_timer != nullptr) {
            text_timer->SetText(NumberFormat::GetDouble(timeMin) + ":" +
                                NumberFormat::GetDouble(timeSec));
        }
        return;
    }
    FinishMatch();
}

void IngameInfo::FinishMatch() {
    SetEnabled(false);
    if (text_timer != nullptr) {
        // UpdateTimer draws only while time is left, so the zero is written here.
        text_timer->SetText("00:00");
    }
    UIManager::HideUI(UIManager::id::IngameInfo);
    if (PlayersManager* roster = PlayersManager::Instance()) {
        roster->FinishPlayer();
    }
    if (GameResults* results = GameResults::Instance()) {
        results->ShowResults();
    }
}

void IngameInfo::UpdatePlayerRanks() {
    const std::vector<PlayerData*>& roster = PlayersManager::playerDatas();
    // FillRanking reads the first seven entries without a check of its own. With a shorter roster
    // the leaderboard stays as it was, but the clock runs on.
    if (roster.size() < scoresIDs.size()) {
        if (!warnedIncompleteRoster_) {
            Log::Line("LEADERBOARD needs 7 roster entries, found " + std::to_string(roster.size()));
            warnedIncompleteRoster_ = true;
        }
        return;
    }
    FillRanking();
    DrawTopRows();
    DrawPlayerRow();
    // Given after the rows are drawn, so these points reach the ranking and its rows with the next
    // tick.
    GiveCatchUpPoints();
    PlayersManager* players = PlayersManager::Instance();
    if (players != nullptr) {
        players->UpdateKingPlayer(scoresIDs[0]);
        players->UpdateScores();
    }
}

void IngameInfo::FillRanking() {
    const std::vector<PlayerData*>& roster = PlayersManager::playerDatas();
    const int count = static_cast<int>(scoresIDs.size());
    for (int i = 0; i < count; ++i) {
        scoresArray[static_cast<size_t>(i)] = roster[static_cast<size_t>(i)]->score;
        scoresIDs[static_cast<size_t>(i)] = roster[static_cast<size_t>(i)]->id;
    }
    // Stable ascending insertion sort, then reversed: among equal scores the
    // higher id ranks first, so the human leads only when strictly ahead.
    for (int i = 1; i < count; ++i) {
        const int32_t score = scoresArray[static_cast<size_t>(i)];
        const int32_t id = scoresIDs[static_cast<size_t>(i)];
        int j = i - 1;
        // Strictly greater, so equal scores keep their roster order until the reversal turns it
        // round.
        while (j >= 0 && scoresArray[static_cast<size_t>(j)] > score) {
            scoresArray[static_cast<size_t>(j + 1)] = scoresArray[static_cast<size_t>(j)];
            scoresIDs[static_cast<size_t>(j + 1)] = scoresIDs[static_cast<size_t>(j)];
            --j;
        }
        scoresArray[static_cast<size_t>(j + 1)] = score;
        scoresIDs[static_cast<size_t>(j + 1)] = id;
    }
    // With scores 50, 80, 50 for ids 0, 1, 2 the sort gives ids 0, 2, 1, and the reversal makes it
    // 1, 2, 0.
    for (int lo = 0, hi = count - 1; lo < hi; ++lo, --hi) {
        std::swap(scoresArray[static_cast<size_t>(lo)], scoresArray[static_cast<size_t>(hi)]);
        std::swap(scoresIDs[static_cast<size_t>(lo)], scoresIDs[static_cast<size_t>(hi)]);
    }
}

void IngameInfo::SetRow(int row, int place) {
    Text* label = At(text_ranks, row);
    if (label == nullptr) {
        return;
    }
    // The id serves as the index into the roster, so each player's id must equal its position
    // there. Row picks the label and place the ranking position, counted from zero: place 0 with
    // 120 points starts with "1. 120 - ".
    const PlayerData* player =
        PlayersManager::playerDatas()[static_cast<size_t>(scoresIDs[static_cast<size_t>(place)])];
    // Built in a reused buffer and only handed over when it differs: once a
    // second, but still no allocation and no re-layout for an unchanged row.
    rowText_.clear();
    AppendNumber(rowText_, place + 1);
    rowText_.append(". ");
    AppendNumber(rowText_, scoresArray[static_cast<size_t>(place)]);
    rowText_.append(" - ");
    rowText_.append(player->name);
    if (label->GetText() != rowText_) {
        label->SetText(rowText_);
    }
    label->color = PlayersManager::MainColor(player->skin);
}

void IngameInfo::DrawTopRows() {
    for (int row = 0; row < kTopRows; ++row) {
        SetRow(row, row);
    }
    // Repaints every row, because the human may have moved since the last tick. DrawPlayerRow has
    // to follow, or its highlight would be painted over.
    for (Image* image : img_ranks) {
        if (image != nullptr) {
            image->color = color_enemyRank;
        }
    }
}

void IngameInfo::DrawPlayerRow() {
    // The human is the player with id 0.
    int place = 0;
    while (place < static_cast<int>(scoresIDs.size()) &&
           scoresIDs[static_cast<size_t>(place)] != 0) {
        ++place;
    }
    Image* ownImage = At(img_ranks, kPlayerRow);
    Text* ownLabel = At(text_ranks, kPlayerRow);
    // Among the first three the human already has a row, so the extra one is hidden. Otherwise the
    // fourth row shows the human's real place: place 5 reads "6. ", not "4. ".
    if (place < kTopRows) {
        if (Image* image = At(img_ranks, place)) {
            image->color = color_playerRank;
        }
        if (ownImage != nullptr) {
            ownImage->SetEnabled(false);
        }
        if (ownLabel != nullptr) {
            ownLabel->SetEnabled(false);
        }
        return;
    }
    if (ownImage != nullptr) {
        ownImage->SetEnabled(true);
        ownImage->color = color_playerRank;
    }
    if (ownLabel != nullptr) {
        ownLabel->SetEnabled(true);
        SetRow(kPlayerRow, place);
    }
}

void IngameInfo::GiveCatchUpPoints() {
    // The bots get points only while the human leads and the streak read at the start is at least
    // 1.
    if (scoresIDs[0] != 0 || game_diff <= 0) {
        return;
    }
    // Points for the 2nd, 3rd and 4th place; a longer winning streak pushes the bots harder.
    int32_t amounts[3] = {1, 1, 2};
    if (game_diff == 2) {
        amounts[0] = 2;
    } else if (game_diff >= 3) {
        // The leader is the human here, so entry 0 is the human's score: at 400 the second place
        // gets 3 points a tick, at 401 it gets 6. The fourth place stays at 2 for every streak.
        amounts[0] = scoresArray[0] <= kHumanScoreForDoubleCatchUp ? 3 : 6;
        amounts[1] = 3;
    }
    PlayersManager* players = PlayersManager::Instance();
    if (players == nullptr) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        // Entry 0 is the leader, so the amounts start at entry 1.
        players->AddScore(scoresIDs[static_cast<size_t>(k + 1)], amounts[k]);
    }
}

}  // namespace arena
