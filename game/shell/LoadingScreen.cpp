#include "game/shell/LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/arena/StartPositions.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/GameBegin.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr float kDone = 100.0f;
constexpr float kLastPhase = 70.0f;
constexpr float kSecondPhase = 33.0f;
constexpr float kMinRate = 15.0f;
constexpr float kMaxRate = 25.0f;
constexpr int kTips = 3;
// Pictures painted on first use (the bots' rank medals on their labels) are painted here instead,
// a slice a frame, so the first frame of the countdown does not paint several of them at once.
constexpr double kPaintSliceMs = 6.0;
// A slow device gets few frames of loading: the slices grow so that the painting ends within
// the first half of the frames left, counted at the fastest fill, up to a slice that a loading
// frame still holds; what a very slow one has left then keeps the full bar waiting.
constexpr float kPaintWithin = 0.5f;
constexpr double kLongestSliceMs = 12.0;

// Rows to paint this frame so that what is left is done well before the bar is full.
int RowsDue(float progress, float deltaTime) {
    const int left = SpriteLibrary::RowsLeftToPaint();
    if (left <= 0 || deltaTime <= 0.0f) {
        return 0;
    }
    const float framesLeft = std::max(kPaintWithin * (kDone - progress) / kMaxRate / deltaTime, 1.0f);
    return static_cast<int>(std::ceil(static_cast<float>(left) / framesLeft));
}

}  // namespace

void LoadingScreen::Awake() {
    PublishInstance(this);
    loadingSlider = Owner()->GetComponentInChildren<Slider>(true);
}

void LoadingScreen::StartLoading() {
    UIManager::ShowUI(UIManager::id::LoadingScreen);
    progress = 0.0f;
    // Looked up once here so the frame tick compares texts without building any.
    for (size_t i = 0; i < loadingInfo.size(); ++i) {
        phaseTexts_[i] = Localization::Get(loadingInfo[i]);
    }
    if (text_info != nullptr) {
        text_info->SetText(phaseTexts_[0]);
    }
    const std::string tip = "tips" + std::to_string(Random::Range(0, kTips));
    if (text_tips != nullptr) {
        text_tips->SetText(Localization::Get(tip));
    }
    addProgress = Random::Range(kMinRate, kMaxRate);
    modelsAhead_.clear();
    lookedAhead_ = false;
    SetEnabled(true);
}

void LoadingScreen::Update() {
    const bool leftToPaint = Canvas::Drawn() && SpriteLibrary::PaintAheadInFrame(
                                                    kPaintSliceMs, RowsDue(progress, Time::DeltaTime()), kLongestSliceMs);
    progress = std::min(progress + addProgress * Time::DeltaTime(), kDone);
    if (progress >= kDone) {
        // A full bar waits for the last pictures (a frame or two on a slow device) rather than
        // leaving them to the countdown's first frame.
        if (!leftToPaint) {
            FinishLoading();
        }
    } else {
        const std::string* phase = nullptr;
        if (progress > kLastPhase) {
            phase = &phaseTexts_[2];
        } else if (progress > kSecondPhase) {
            phase = &phaseTexts_[1];
        }
        // Each phase changes the text once and draws a new rate once.
        if (phase != nullptr && text_info != nullptr && text_info->GetText() != *phase) {
            text_info->SetText(*phase);
            addProgress = Random::Range(kMinRate, kMaxRate);
        }
    }
    if (Enabled() && Canvas::Drawn()) {
        MakeModelsAhead();
    }
    if (loadingSlider != nullptr) {
        loadingSlider->SetValue(progress);
    }
}

void LoadingScreen::MakeModelsAhead() {
    if (!lookedAhead_ && progress > kLastPhase) {
        lookedAhead_ = true;
        if (const PlayersManager* roster = PlayersManager::Instance()) {
            modelsAhead_ = roster->UpcomingSkins();
        }
    }
    SkinManager* skins = SkinManager::Instance();
    while (skins != nullptr && !modelsAhead_.empty()) {
        const int32_t skin = modelsAhead_.back();
        modelsAhead_.pop_back();
        if (skins->MakeModelAhead(skin)) {
            return;
        }
    }
}

void LoadingScreen::FinishLoading() {
    UIManager::HideUI(UIManager::id::LoadingScreen);
    SetEnabled(false);
    // The camera snaps onto the human's body instead of gliding there from the menu view.
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->AssignPlayer();
        camera->GameSceneSmooth(0.0f);
    }
    if (StartPositions* spawns = StartPositions::Instance()) {
        spawns->PreparePositions();
    }
    if (PlayersManager* roster = PlayersManager::Instance()) {
        roster->PreparePlayers();
    }
    if (GameBegin* countdown = GameBegin::Instance()) {
        countdown->Show();
    }
}

}  // namespace arena
