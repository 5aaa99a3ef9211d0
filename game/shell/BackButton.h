#pragma once

#include <vector>

#include "game/shell/SingleInstance.h"
#include "game/shell/UIManager.h"
#include "platform/core/Component.h"

namespace arena {

// The phone's back button (Escape on the desktop): closes the topmost screen
// that has a close control, exactly as that control would. Passing overlays
// (the new-rank and new-skin popups, the fall overlay) are looked through;
// screens without a close control (the menu, the match, the results) take
// the press and nothing happens.
class BackButton : public Component, public SingleInstance<BackButton> {
public:
    void Awake() override;

    // One press; true when a screen was closed.
    bool Press();
    // The screen a press would close now, or false when none would be.
    bool Target(UIManager::id& screen) const;

private:
    static bool PassesThrough(UIManager::id screen);
    static bool HasClose(UIManager::id screen);
    static bool Close(UIManager::id screen);

    mutable std::vector<UIManager::id> shown_;
};

}  // namespace arena
