#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Image;
class Text;

// The in-match information: the match clock (120 one-second ticks from
// "Go!") and the live four-row leaderboard. Each tick ranks the players,
// lets the bodies check their size and redraws the clock; the last one ends
// the match. Its frame tick runs only while the clock runs (the scene starts
// it disabled).
class IngameInfo : public Component, public SingleInstance<IngameInfo> {
public:
    // --- clock ---
    float timer = 0.0f;          // seconds since the last tick
    int32_t timeLeft = 0;        // whole seconds left
    int32_t timeMin = 0;         // minutes last shown
    int32_t timeSec = 0;         // seconds last shown
    Text* text_timer = nullptr;  // the clock text (scene data)
    static constexpr int32_t totalTime = 120;
    static constexpr float one = 1.0f;
    static constexpr float zero = 0.0f;
    int32_t game_diff = 0;  // the "wins" streak read at "Go!", sizes the catch-up points

    // --- leaderboard ---
    std::vector<Image*> img_ranks;         // row backgrounds 0..3 (scene data)
    std::vector<Text*> text_ranks;         // row texts, found below the row images when created
    std::array<int32_t, 7> scoresArray{};  // scores in ranking order, highest first
    std::array<int32_t, 7> scoresIDs{};    // player ids in ranking order, leader first
    glm::vec4 color_playerRank{1.0f};      // the human's row background (scene data)
    glm::vec4 color_enemyRank{1.0f};       // the bots' row background (scene data)

    void Awake() override;
    void Update() override;

    // Starts the clock at "Go!".
    void StartTimer();
    // Ranks the players, draws the rows, gives catch-up points, moves the crown, refreshes score
    // labels.
    void UpdatePlayerRanks();

    static constexpr int kRows = 4;

private:
    void UpdateTimer();
    void FinishMatch();
    void FillRanking();
    void DrawTopRows();
    void DrawPlayerRow();
    void GiveCatchUpPoints();
    void SetRow(int row, int place);

    std::string rowText_;                  // reused while a row's text is built
    bool warnedIncompleteRoster_ = false;  // a broken roster is logged once, not every second
};

}  // namespace arena
