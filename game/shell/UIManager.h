#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace arena {

class CanvasScaler;
class UIAnimation;

// The screen registry: every screen of the game sits under this object,
// ordered by screen id, and is shown and hidden by number. The tables are
// static and filled when the registry is created; the screens own their
// components, the registry only points at them.
class UIManager : public Component {
public:
    // Screen ids. 11 is not a screen; the scene keeps an empty slot there so index = id.
    enum class id : int32_t {
        MainMenu = 0,
        IngameInfo = 1,
        SkinSelection = 2,
        LoadingScreen = 3,
        Settings = 4,
        GameBegin = 5,
        GameResults = 6,
        InfoPopups = 7,
        Privacy = 8,
        Credits = 9,
        AdsTime = 10,
        IncreaseReward = 12,
        Boom = 13,
    };

    static std::vector<UIAnimation*> uiAnim;    // index = screen id
    static std::vector<CanvasScaler*> uiScale;  // the scaler on the same object, same index

    void Awake() override;
    void OnDestroy() override;

    // Plays the screen's show state and switches its content on.
    static void ShowUI(id screen);
    // Plays the screen's hide state; its content is switched off 2.5 s later.
    static void HideUI(id screen);
    // Tablets (isTab) fit the reference height, phones the reference width.
    static void SetScreen(bool isTab);
    // The shown screens, topmost (highest drawing order) first; the phone's back button walks it.
    static void ShownScreens(std::vector<id>& out);

private:
    static UIAnimation* Screen(id screen);
};

}  // namespace arena
