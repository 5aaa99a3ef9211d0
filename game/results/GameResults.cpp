/*
 * Runs the results screen from the end of a match to the return to the menu. ShowResults refreshes
 * the leaderboard, fills one row per placement and, for roster entry 0, credits rank, best score
 * and win streak; after a delay IncreaseReward opens the bonus offer. The offer ends in
 * FinishRewardedAds, which adds the bonus, or CloseRewardAds, which does not, and both unlock the
 * continue button that ShowResults locked. Continue then reads reward_video to choose between the
 * menu and an advertisement. rank_data carries the placement's points from the award to the final
 * label.
 */
#include "game/results/GameResults.h"

#include <string>

#include "game/menus/MainMenu.h"
#include "game/menus/SkinSelection.h"
#include "game/presentation/AudioManager.h"
#include "game/results/ResultRow.h"
#include "game/services/AdsManager.h"
#include "game/services/ServiceManager.h"
#include "game/shell/GameData.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingAdd.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr int32_t kBonusRankPoints = 10;
constexpr float kOfferDelay = 1.0f;

// "+", the points and "strs", run together.
std::string RewardText(int32_t points) {
    std::string label = "+";
    label += std::to_string(points);
    label += "strs";
    return label;
}

void PlayFromStart(Animator* anim, std::string_view state) {
    if (anim != nullptr) {
        anim->Play(state, -1, 0.0f);
    }
}

}  // namespace

void GameResults::Awake() {
    PublishInstance(this);
    // Both lists are indexed by row like text_results, so they are grown to match; longer ones
    // keep their size.
    if (img_ranks.size() < text_results.size()) {
        img_ranks.resize(text_results.size(), nullptr);
    }
    if (rows.size() < text_results.size()) {
        rows.resize(text_results.size(), nullptr);
    }
    for (size_t i = 0; i < text_results.size(); ++i) {
        if (text_results[i] != nullptr) {
            img_ranks[i] = text_results[i]->Owner()->GetComponentInParent<Image>();
            rows[i] = text_results[i]->Owner()->GetComponentInParent<ResultRow>();
        }
    }
}

void GameResults::ShowResults() {
    // Cleared per match, or the pay-once guard in FinishRewardedAds would refuse this match's
    // bonus.
    reward_video = false;
    UIManager::ShowUI(UIManager::id::GameResults);
    PlayFromStart(anim_results, "show");
    LockContinue(true);
    SendEvent("MatchComplete");
    if (IngameInfo* board = IngameInfo::Instance()) {
        // Ranks are updated before the order is read; scoresIDs then points at the board's own
        // list, whose index is the placement, 0 for the winner.
        board->UpdatePlayerRanks();
        scoresIDs = &board->scoresIDs;
    } else {
        Log::Line("RESULTS without a leaderboard: placements unknown");
    }
    for (int32_t place = 0; place < static_cast<int32_t>(scoresIDs->size()); ++place) {
        ShowRow(place);
    }
    Invoke("IncreaseReward", kOfferDelay, &GameResults::IncreaseReward);
}

void GameResults::ShowRow(int32_t place) {
    const int32_t id = (*scoresIDs)[static_cast<size_t>(place)];
    const std::vector<PlayerData*>& roster = PlayersManager::playerDatas();
    // An id without a roster entry skips its row, so the remaining placements are still shown.
    if (id < 0 || id >= static_cast<int32_t>(roster.size()) ||
        roster[static_cast<size_t>(id)] == nullptr) {
        Log::Line("RESULTS row " + std::to_string(place) + " has no roster entry for id " +
                  std::to_string(id));
        return;
    }
    const PlayerData& player = *roster[static_cast<size_t>(id)];
    const auto row = static_cast<size_t>(place);
    if (row < text_results.size() && text_results[row] != nullptr) {
        // The name is the player's own typing: escaped so that it shows as typed, never as markup.
        text_results[row]->SetText(std::to_string(player.score) + "pts " +
                                   Text::EscapeMarkup(player.name));
    }
    if (row < rows.size() && rows[row] != nullptr) {
        rows[row]->Show(player, id == 0);
    }
    if (row < img_ranks.size() && img_ranks[row] != nullptr) {
        if (const IngameInfo* board = IngameInfo::Instance()) {
            img_ranks[row]->color = id == 0 ? board->color_playerRank : board->color_enemyRank;
        }
    }
    if (id == 0) {
        AwardPlacement(place);
    }
}

void GameResults::AwardPlacement(int32_t place) {
    rank_data = StaticValues::rankScores[static_cast<size_t>(place)];
    GameData* profile = GameData::data();
    if (profile != nullptr) {
        profile->rank = SaturatingAdd(profile->rank, rank_data);
    }
    // The profile is credited first because the menu and the skin screen are told to refresh here.
    NotifyRankChanged();
    if (ServiceManager* services = ServiceManager::Instance()) {
        services->ProgressEventComplete(place);
    }
    // ShowRow has already checked that roster entry 0 exists before calling this method.
    const int32_t score = PlayersManager::playerDatas()[0]->score;
    if (profile != nullptr && profile->best_score < score) {
        profile->best_score = score;
    }
    UpdateWinStreak(place);
    if (text_rankWon != nullptr) {
        text_rankWon->SetText(RewardText(rank_data));
    }
}

// Keeps the win streak in the stored "wins" value. First place adds one; otherwise 3 or more falls
// to 2, 2 to 1, and less to 0, so a streak of 5 takes three matches without a win to clear: 5, 2,
// 1, 0.
void GameResults::UpdateWinStreak(int32_t place) {
    const int32_t wins = SettingsStore::GetCount("wins");
    int32_t next = 0;
    if (place == 0) {
        next = SaturatingAdd(wins, 1);
    } else if (wins >= 3) {
        // A long streak is not lost at once: the next match stays a little harder.
        next = 2;
    } else if (wins == 2) {
        next = 1;
    }
    SettingsStore::SetInt("wins", next);
}

void GameResults::IncreaseReward() {
    UIManager::ShowUI(UIManager::id::IncreaseReward);
    SendEvent("Show Increase Popup");
}

void GameResults::ShowRewardAds() {
    PlayUI(0);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAD(0);
    } else {
        Log::Line("RESULTS no advertising manager: the bonus video cannot be shown");
    }
}

void GameResults::FinishRewardedAds() {
    if (reward_video) {
        // A second report of the same video must not pay twice.
        Log::Line("RESULTS bonus already granted for these results");
        return;
    }
    reward_video = true;
    if (GameData::data() != nullptr) {
        // AwardPlacement has already credited rank_data, so the profile gains just the 10 bonus
        // points while the label shows the sum: a placement worth 20 reads +30strs.
        GameData::data()->rank = SaturatingAdd(GameData::data()->rank, kBonusRankPoints);
    }
    ShowReward(rank_data + kBonusRankPoints);
    NotifyRankChanged();
    UIManager::HideUI(UIManager::id::IncreaseReward);
    LockContinue(false);
    SendEvent("Success Increase Popup");
}

// Leaves reward_video false, which sends Continue down the advertisement path, and shows the
// placement's points without the bonus.
void GameResults::CloseRewardAds() {
    PlayUI(1);
    UIManager::HideUI(UIManager::id::IncreaseReward);
    ShowReward(rank_data);
    LockContinue(false);
    SendEvent("Close Increase Popup");
}

void GameResults::Continue() {
    PlayUI(0);
    UIManager::HideUI(UIManager::id::GameResults);
    MainMenu* menu = MainMenu::Instance();
    if (menu != nullptr) {
        menu->Reset();
    }
    // A granted bonus skips the advertisement and brings the menu back at once.
    if (reward_video) {
        if (menu != nullptr) {
            menu->Show();
        }
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) {
        // Nothing here shows the menu after this call, so its return depends on the advertising
        // part.
        ads->StartSimpleAD();
    } else if (menu != nullptr) {
        // Without the advertising part the menu must still come back.
        menu->Show();
    }
}

void GameResults::ShowReward(int32_t points) {
    if (text_reward != nullptr) {
        text_reward->SetText(RewardText(points));
    }
    // The placement label is blanked so that its points do not stand beside the final figure as a
    // second reward.
    if (text_rankWon != nullptr) {
        text_rankWon->SetText("");
    }
    PlayFromStart(anim_reward, "show");
}

void GameResults::LockContinue(bool locked) {
    if (but_cont != nullptr) {
        but_cont->SetInteractable(!locked);
    }
    // Locking also drives the button's animator, setting the trigger and playing the state
    // directly; unlocking changes just the interactable flag.
    if (locked && anim_but_cont != nullptr) {
        anim_but_cont->SetTrigger("Disabled");
        anim_but_cont->Play("Disabled", -1, 0.0f);
    }
}

void GameResults::NotifyRankChanged() {
    if (MainMenu* menu = MainMenu::Instance()) {
        menu->UpdateRank();
    }
    if (SkinSelection* skins = SkinSelection::Instance()) {
        skins->RefreshRank();
    }
}

void GameResults::SendEvent(const char* event_name) {
    if (ServiceManager* services = ServiceManager::Instance()) {
        services->SocialCustomEvent(event_name);
    }
}

void GameResults::PlayUI(int32_t id) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUI(id);
    }
}

}  // namespace arena
