#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class Button;
class Image;
class ResultRow;
class Text;

// The end of every match: the seven players in placement order, the rank
// points the human's placement earns, the best score and the win streak; one
// second later the bonus offer. The continue button stays locked until the
// offer has been answered (bonus taken or declined); continue resets the
// arena and goes back to the main menu. Widgets are scene data.
class GameResults : public Component, public SingleInstance<GameResults> {
public:
    static constexpr int kRows = 7;

    std::vector<Text*> text_results;  // row labels, index 0 = first place (scene data)
    std::vector<Image*> img_ranks =
        std::vector<Image*>(kRows, nullptr);  // row backgrounds, found when created
    const std::array<int32_t, kRows>* scoresIDs =
        &kNoPlacements;                 // the leaderboard's placement array, held not copied
    Animator* anim_reward = nullptr;    // the reward label's controller (scene data)
    Text* text_reward = nullptr;        // "+" points "strs" (scene data)
    Animator* anim_results = nullptr;   // the results panel (scene data)
    Animator* anim_but_cont = nullptr;  // the continue button's controller (scene data)
    Button* but_cont = nullptr;         // the continue button; locked until the offer is answered
    int32_t rank_data = 0;              // rank points the placement earned in these results
    bool reward_video = false;          // the bonus was granted for these results
    // The columns beside each row label, found when created on the label's object or above it.
    std::vector<ResultRow*> rows = std::vector<ResultRow*>(kRows, nullptr);
    // Shows the placement's rank points as soon as the results open (scene data, may be missing);
    // cleared when the reward label takes over with the answer to the offer.
    Text* text_rankWon = nullptr;

    // Publishes the instance and finds each row's background image.
    void Awake() override;

    // The clock reached zero and every player stopped: rows, rank points, best score, streak.
    void ShowResults();
    // One second after the results: the bonus offer.
    void IncreaseReward();
    // The offer's watch control: asks for the rewarded video (the bonus comes with its end).
    void ShowRewardAds();
    // The rewarded video was watched to the end: 10 more rank points.
    void FinishRewardedAds();
    // The offer's close control: no bonus.
    void CloseRewardAds();
    // The continue button: arena reset, then the main menu (through an advert without the bonus).
    void Continue();

private:
    static constexpr std::array<int32_t, kRows> kNoPlacements{};

    void ShowRow(int32_t place);
    void AwardPlacement(int32_t place);
    void UpdateWinStreak(int32_t place);
    void ShowReward(int32_t points);
    void LockContinue(bool locked);
    void NotifyRankChanged();
    static void SendEvent(const char* event_name);
    static void PlayUI(int32_t id);
};

}  // namespace arena
