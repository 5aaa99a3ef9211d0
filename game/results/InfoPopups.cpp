/*
 * Runs two timed popups that share one screen. NewRank and NewSkin each bring the screen up, play
 * their popup's "show" state and schedule their own hide call. That pending hide call, looked up
 * by name, is the only sign that a popup is up, so the names given to Invoke and IsInvoking must
 * stay the same.
 */
#include "game/results/InfoPopups.h"

#include <string>

#include "game/results/RankMedals.h"
#include "game/shell/GameData.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace arena {
namespace {

constexpr float kShowSeconds = 4.0f;
// Longer than kShowSeconds, so the popup that was in the way has hidden by the time the retry
// runs.
constexpr float kRetrySeconds = 5.0f;

void ShowPopup(Animator* anim) {
    if (anim != nullptr) {
        anim->SetEnabled(true);
        anim->Play("show", -1, 0.0f);
    }
}

void HidePopup(Animator* anim) {
    if (anim != nullptr) {
        anim->Play("hide", -1, 0.0f);
    }
}

}  // namespace

void InfoPopups::Awake() {
    PublishInstance(this);
}

void InfoPopups::NewRank() {
    if (IsInvoking("HideSkin")) {
        // The skin popup is up: the rank waits and tries again.
        Invoke("NewRank", kRetrySeconds, &InfoPopups::NewRank);
        return;
    }
    UIManager::ShowUI(UIManager::id::InfoPopups);
    const RankMedals* medals = RankMedals::Instance();
    const int32_t stage = GameData::data() != nullptr ? GameData::data()->stat_rankId : 0;
    if (img_newRank != nullptr && medals != nullptr) {
        if (stage >= 0 && stage < static_cast<int32_t>(medals->sprites.size())) {
            img_newRank->sprite = medals->sprites[static_cast<size_t>(stage)];
        } else {
            // The popup still shows, with the picture it already had.
            Log::Line("POPUPS no medal for rank stage " + std::to_string(stage));
        }
    }
    ShowPopup(anim_newRank);
    Invoke("HideRank", kShowSeconds, &InfoPopups::HideRank);
}

void InfoPopups::HideRank() {
    HidePopup(anim_newRank);
    UIManager::HideUI(UIManager::id::InfoPopups);
}

void InfoPopups::NewSkin() {
    // A rank shown at second 0 hides at 4; a skin arriving at second 1 tries again at 6.
    if (IsInvoking("HideRank")) {
        Invoke("NewSkin", kRetrySeconds, &InfoPopups::NewSkin);
        return;
    }
    UIManager::ShowUI(UIManager::id::InfoPopups);
    ShowPopup(anim_newSkin);
    Invoke("HideSkin", kShowSeconds, &InfoPopups::HideSkin);
}

void InfoPopups::HideSkin() {
    HidePopup(anim_newSkin);
    UIManager::HideUI(UIManager::id::InfoPopups);
}

}  // namespace arena
