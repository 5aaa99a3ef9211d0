#pragma once

#include <memory>
#include <string>

#include "game/shell/SingleInstance.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace arena {

// Loads scenes and reacts when one has loaded: after the arena scene it
// resets the arena and shows the main menu. Its hook lives while it is enabled.
class ScenesManager : public Component, public SingleInstance<ScenesManager> {
public:
    std::shared_ptr<AsyncLoad> ao;
    std::string scene_name;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // While a scene loads behind the loading screen: paints the pictures painted on first use
    // (the rank medals) ahead, a slice a frame, so the match that follows paints none.
    void Update() override;

    // Loads the named scene at once as the only scene (the flag changes nothing).
    void loadScene(const std::string& name, bool isAsync);
    // Loads the named scene asynchronously, activated no earlier than 1.6 s from now.
    void loadScene(const std::string& name);
    void OnSceneLoaded(const Scene& scene, LoadSceneMode mode);
    // Arena timing and menu timing of the frame loop.
    void UpdateIngame();
    void UpdateMenu();
    static int CurrentScene();
    static std::string CurrentSceneName();

private:
    void StartLoad();
    void AsynchronousLoad();
    void ActivateScene();

    int hook_ = 0;
    bool paintingAhead_ = false;
};

}  // namespace arena
