#pragma once

#include <deque>
#include <string>

#include "platform/core/Component.h"

namespace arena {

class CanvasGroup;
class Text;

// The small card at the top of the screen that tells the player what only the
// log would say otherwise (a save that failed, a profile that cannot be read).
// It shows the terms posted to Notices one after another, each for a few
// seconds in the player's language, above every screen and without taking touches.
class NoticeBanner : public Component {
public:
    static constexpr float kShowSeconds = 6.0f;
    static constexpr float kFadeSeconds = 0.4f;

    GameObject* obj_card = nullptr;  // the card, inactive while nothing shows (scene data)
    CanvasGroup* fade = nullptr;     // the card's fade (scene data)
    Text* text_notice = nullptr;     // the card's label (scene data)

    void Update() override;

    // The term on the card now; empty while it is hidden.
    const std::string& Showing() const { return showing_; }

private:
    void ShowNext();
    void Hide();

    std::deque<std::string> waiting_;
    std::string showing_;
    float remaining_ = 0.0f;
};

}  // namespace arena
