#pragma once

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class Image;

// The two timed popups on screen 7: a new rank (with its medal) and a new
// skin. Each shows for 4 s; one that arrives while the other shows waits 5 s
// and tries again, so they never overlap.
class InfoPopups : public Component, public SingleInstance<InfoPopups> {
public:
    Animator* anim_newRank = nullptr;  // the new-rank popup, states "show" and "hide" (scene data)
    Animator* anim_newSkin = nullptr;  // the new-skin popup, states "show" and "hide" (scene data)
    Image* img_newRank = nullptr;      // the medal in the new-rank popup (scene data)

    void Awake() override;

    // The rank stage went up: the popup with the medal of the stage reached.
    void NewRank();
    void HideRank();
    // A skin was unlocked.
    void NewSkin();
    void HideSkin();
};

}  // namespace arena
