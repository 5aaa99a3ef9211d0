#include "game/services/SponsoredClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

// A clip needs somebody to watch it: a renderer drawing to a real surface.
bool HasViewer() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return false;
    }
    const RenderSystem* render = runtime->GetSystem<RenderSystem>();
    return render != nullptr && render->WillDraw();
}

}  // namespace

void SponsoredClip::Awake() {
    if (but_skip != nullptr) {
        but_skip->onClick.AddListener([this] { Skip(); });
    }
    // The front end opens its window (or starts opening it) before the first scene, so whether
    // anybody watches is known now.
    if (HasViewer()) {
        Install();
    }
    // The frame tick runs only while a clip plays.
    SetEnabled(false);
}

void SponsoredClip::Install() {
    AdvertisingService* service = AdvertisingService::Current();
    if (service == nullptr) {
        Log::Line("ADS no advertising service: the sponsored clip screen is not installed");
        return;
    }
    service->SetPresenter(
        [this](const std::string& placement, AdvertisingService::Completion done) {
            Present(placement, std::move(done));
        });
    installedOn_ = service;
}

void SponsoredClip::OnDestroy() {
    if (done_) {
        // Torn down mid-clip (the screens are going too): the service must still hear an end.
        AdvertisingService::Completion done = std::move(done_);
        done_ = nullptr;
        done(ShowResult::Failed);
    }
    if (installedOn_ != nullptr && installedOn_ == AdvertisingService::Current()) {
        installedOn_->SetPresenter(nullptr);
    }
    installedOn_ = nullptr;
}

void SponsoredClip::Present(const std::string& placement, AdvertisingService::Completion done) {
    if (done_) {
        Log::Line("ADS " + placement + " requested while a clip plays; refused");
        done(ShowResult::Failed);
        return;
    }
    done_ = std::move(done);
    remaining_ = clipSeconds > 0.0f ? clipSeconds : 0.0f;
    shownSeconds_ = -1;
    UIManager::ShowUI(UIManager::id::AdsTime);
    if (anim_clip != nullptr) {
        anim_clip->Play("play");
    }
    DrawCountdown();
    SetEnabled(true);
}

void SponsoredClip::Update() {
    if (!done_) {
        SetEnabled(false);
        return;
    }
    remaining_ -= Time::UnscaledDeltaTime();
    DrawCountdown();
    if (remaining_ <= 0.0f) {
        Close(ShowResult::Finished);
    }
}

void SponsoredClip::Skip() {
    if (done_) {
        Close(ShowResult::Skipped);
    }
}

void SponsoredClip::Close(ShowResult result) {
    AdvertisingService::Completion done = std::move(done_);
    done_ = nullptr;
    remaining_ = 0.0f;
    SetEnabled(false);
    UIManager::HideUI(UIManager::id::AdsTime);
    if (done) {
        done(result);
    }
}

void SponsoredClip::DrawCountdown() {
    if (img_progress != nullptr) {
        const float played = clipSeconds > 0.0f ? 1.0f - remaining_ / clipSeconds : 1.0f;
        img_progress->SetFillAmount(played);
    }
    const int seconds = static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
    if (seconds == shownSeconds_) {
        return;  // the label's text changes once a second, not every frame
    }
    shownSeconds_ = seconds;
    if (text_countdown != nullptr) {
        text_countdown->SetText(std::to_string(seconds));
    }
}

}  // namespace arena
