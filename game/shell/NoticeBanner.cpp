/*
 * Shows queued notice terms one at a time on a card. Each frame Update moves newly posted terms
 * into the waiting queue, then either opens the next card or runs down the time of the current
 * one. A non-empty showing_ is what marks a card as up.
 */
#include "game/shell/NoticeBanner.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Notices.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace arena {

void NoticeBanner::Update() {
    std::vector<std::string> posted;
    Notices::Take(posted);
    waiting_.insert(waiting_.end(), posted.begin(), posted.end());
    // The frame that opens a card returns here, so the card's time starts to run on the next
    // frame.
    if (showing_.empty()) {
        ShowNext();
        return;
    }
    // Real seconds: a paused or slowed game must not keep the card up for ever.
    remaining_ -= Time::UnscaledDeltaTime();
    if (fade != nullptr) {
        // Full until the last 0.4 seconds, then falling evenly: with 0.2 left the alpha is 0.5.
        fade->alpha = std::clamp(remaining_ / kFadeSeconds, 0.0f, 1.0f);
    }
    if (remaining_ <= 0.0f) {
        Hide();
        ShowNext();
    }
}

void NoticeBanner::ShowNext() {
    if (waiting_.empty()) {
        return;
    }
    showing_ = waiting_.front();
    waiting_.pop_front();
    remaining_ = kShowSeconds;
    if (text_notice != nullptr) {
        text_notice->SetText(Localization::Get(showing_));
    }
    if (fade != nullptr) {
        fade->alpha = 1.0f;
    }
    if (obj_card != nullptr) {
        obj_card->SetActive(true);
    }
}

void NoticeBanner::Hide() {
    showing_.clear();
    if (obj_card != nullptr) {
        obj_card->SetActive(false);
    }
}

}  // namespace arena
