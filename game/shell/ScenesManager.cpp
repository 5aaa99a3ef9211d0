/*
 * Runs a scene change in timed steps: a load is requested by name, started in the background with
 * activation held back, then released, while frames in between paint pictures ahead.
 * paintingAhead_ links these steps, keeping the per-frame tick awake from the request until
 * painting stops or the scene is activated. The scene-loaded hook then resets the menu and the
 * time scale.
 */
#include "game/shell/ScenesManager.h"

#include "game/menus/MainMenu.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"

namespace arena {

void ScenesManager::Awake() { PublishInstance(this); }

void ScenesManager::OnEnable() {
    // Zero means no hook is registered, so enabling twice cannot make one load call OnSceneLoaded
    // twice.
    if (hook_ == 0) {
        hook_ = Runtime::Current()->AddSceneLoadedHook(
            [this](const Scene& scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    }
}

void ScenesManager::OnDisable() {
    if (hook_ != 0) {
        Runtime::Current()->RemoveSceneLoadedHook(hook_);
        hook_ = 0;
    }
}

void ScenesManager::loadScene(const std::string& name, bool isAsync) {
    (void)isAsync;
    Runtime::Current()->LoadScene(name);
}

void ScenesManager::Start() {
    // A load requested before Start has already set the flag and woken the ticks; resting them
    // here would stop its painting.
    if (!paintingAhead_) {
        RestTicks();  // nothing to do between loads
    }
}

void ScenesManager::Update() {
    // A slice that a loading screen's frame easily holds; nothing at all where nothing is drawn.
    constexpr double kSliceMs = 6.0;
    paintingAhead_ = paintingAhead_ && Canvas::Drawn() && SpriteLibrary::PaintAheadInFrame(kSliceMs);
    if (!paintingAhead_) {
        RestTicks();
    }
}

void ScenesManager::loadScene(const std::string& name) {
    scene_name = name;
    paintingAhead_ = true;
    WakeTicks();
    Invoke("StartLoad", 0.6f, &ScenesManager::StartLoad);
}

void ScenesManager::StartLoad() {
    AsynchronousLoad();
    Invoke("ActivateScene", 1.0f, &ScenesManager::ActivateScene);
}

void ScenesManager::AsynchronousLoad() {
    ao = Runtime::Current()->LoadSceneAsync(scene_name);
    // Held until ActivateScene, one second after StartLoad, so the scene cannot appear sooner even
    // if loading finishes at once.
    ao->allowSceneActivation = false;
}

void ScenesManager::ActivateScene() {
    // From here on the scene's frames are the match's: what is left is painted when first shown.
    paintingAhead_ = false;
    if (ao) {
        ao->allowSceneActivation = true;
    }
}

void ScenesManager::OnSceneLoaded(const Scene& scene, LoadSceneMode mode) {
    (void)mode;
    if (scene.Name() != "start") {
        if (MainMenu* menu = MainMenu::Instance()) {
            menu->Reset();
            menu->Show();
        }
    }
    // Runs for the start scene too, so a changed time scale does not carry over into the next
    // scene.
    Time::SetTimeScale(1.0f);
    Runtime::Current()->CollectGarbage();
}

void ScenesManager::UpdateIngame() {
    Time::SetMaximumParticleDeltaTime(0.05f);
    Time::SetFixedDeltaTime(0.033f);
    Time::SetMaximumDeltaTime(0.033f);
}

void ScenesManager::UpdateMenu() {
    Time::SetMaximumDeltaTime(0.1f);
    Time::SetFixedDeltaTime(0.1f);
    Time::SetMaximumParticleDeltaTime(0.1f);
}

int ScenesManager::CurrentScene() {
    Scene* scene = Runtime::Current()->ActiveScene();
    return scene != nullptr ? scene->BuildIndex() : -1;
}

std::string ScenesManager::CurrentSceneName() {
    Scene* scene = Runtime::Current()->ActiveScene();
    return scene != nullptr ? scene->Name() : std::string();
}

}  // namespace arena
