#pragma once

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

// The menu between matches. Reset puts the arena back to its idle state;
// Show saves the profile and shows the menu with fresh data.
class MainMenu : public Component, public SingleInstance<MainMenu> {
public:
    int tempRank = 0;

    void Awake() override;
    void OnApplicationQuit() override;

    void Show();
    void Reset();
    // The play button: the menu goes and the pre-match loading starts.
    void SelectPlay();
    // The default name when the profile has none: "Player" and a number from 1 to 9999.
    static void GiveDefaultName();
    // Number of times Show ran (the launch must show the menu exactly once).
    int ShowCount() const { return showCount_; }

private:
    void Hide();

    int showCount_ = 0;
};

}  // namespace arena
