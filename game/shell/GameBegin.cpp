/*
 * Runs the countdown and hands over to the match at its end. Show opens the screen, resets the
 * counter and schedules TimerGo, which repeats until the counter runs out, then cancels itself,
 * releases the players, starts the clock and swaps the screens. A manager that has no instance is
 * skipped.
 */
#include "game/shell/GameBegin.h"

#include <string>

#include "game/presentation/CameraManager.h"
#include "game/presentation/MusicManager.h"
#include "game/services/ServiceManager.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIManager.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr int32_t kCountFrom = 4;
constexpr float kStep = 1.0f;

}  // namespace

void GameBegin::Awake() {
    PublishInstance(this);
}

void GameBegin::Show() {
    UIManager::ShowUI(UIManager::id::GameBegin);
    timer = kCountFrom;
    InvokeRepeating("TimerGo", 0.0f, kStep, &GameBegin::TimerGo);
    if (MusicManager* music = MusicManager::Instance()) {
        music->PlayMusic();
    }
}

void GameBegin::TimerGo() {
    const int32_t t = timer;
    timer = t - 1;
    // The value before the decrement decides: 4, 3 and 2 show "3", "2" and "1", and 1 ends the
    // countdown.
    if (t != 1) {
        if (text_count != nullptr) {
            text_count->SetText(std::to_string(timer));
        }
        return;
    }
    // Without this the next call would find 0 and write "-1" over the text.
    CancelInvoke("TimerGo");
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->RestoreGameSceneSmooth();
    }
    if (PlayersManager* roster = PlayersManager::Instance()) {
        roster->BeginPlayer();
    }
    if (IngameInfo* clock = IngameInfo::Instance()) {
        clock->StartTimer();
    }
    UIManager::HideUI(UIManager::id::GameBegin);
    UIManager::ShowUI(UIManager::id::IngameInfo);
    // Stays readable while the countdown screen plays its hide state.
    if (text_count != nullptr) {
        text_count->SetText("Go!");
    }
    if (ServiceManager* services = ServiceManager::Instance()) {
        services->SocialCustomEvent("MatchStarted");
        services->ProgressEventStart();
    }
}

}  // namespace arena
