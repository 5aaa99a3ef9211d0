#pragma once

#include <string>

namespace arena {

// The handle of an asynchronous scene load. The loader owns the load; callers
// hold the handle (shared) and may hold activation back until they release it.
class AsyncLoad {
public:
    explicit AsyncLoad(std::string scene) : scene_(std::move(scene)) {}
    const std::string& SceneName() const { return scene_; }
    // While false, the loaded scene waits at 0.9 progress and does not replace the current one.
    bool allowSceneActivation = true;
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

private:
    friend class Runtime;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesLoading_ = 0;
};

}  // namespace arena
