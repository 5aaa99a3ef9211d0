#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdvertisingService.h"

namespace arena {

class Animator;
class Button;
class Image;
class Text;

// The sponsored clip the advertising service plays in the game: a full-screen
// screen (AdsTime) with an animated clip of a few seconds, a countdown and a
// skip control. Installed as the service's presenter when a window shows the
// game; headless runs keep the service's own answer. It reports Finished when
// the clip ran to its end and Skipped when the player skipped it. Counts real
// time, so a paused game does not hold the clip.
class SponsoredClip : public Component {
public:
    float clipSeconds = 6.0f;        // scene data: length of the clip
    Text* text_countdown = nullptr;  // scene data: whole seconds left
    Button* but_skip = nullptr;      // scene data: ends the clip as skipped
    Image* img_progress = nullptr;   // scene data: a bar filling over the clip
    Animator* anim_clip = nullptr;   // scene data: the clip itself, state "play"

    // Installs the presenter when a window shows the game.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Makes this screen the service's presenter.
    void Install();
    // The presenter: shows the screen and plays the clip; done runs once when it closes.
    void Present(const std::string& placement, AdvertisingService::Completion done);
    // The skip control.
    void Skip();

    bool Playing() const { return static_cast<bool>(done_); }
    float Remaining() const { return remaining_; }

private:
    void Close(ShowResult result);
    void DrawCountdown();

    AdvertisingService::Completion done_;
    AdvertisingService* installedOn_ = nullptr;
    float remaining_ = 0.0f;
    int shownSeconds_ = -1;
};

}  // namespace arena
