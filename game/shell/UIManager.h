#pragma once

#include <cstdint>
#include <vector>

#include "game/shell/OwnedTable.h"
#include "platform/core/Component.h"

namespace arena {

class CanvasScaler;
class UIAnimation;

// The screen registry: every screen of the game sits under this object,
// ordered by screen id, and is shown and hidden by number. The tables are
// filled when the registry is created and emptied when it goes (they are the
// run's, see OwnedTable); the screens own their components, the registry only
// points at them.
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

    // index = screen id; empty while no registry lives
    static const std::vector<UIAnimation*>& uiAnim() { return Tables::Get().anim; }
    // the scaler on the same object, same index
    static const std::vector<CanvasScaler*>& uiScale() { return Tables::Get().scale; }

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
    struct Screens {
        std::vector<UIAnimation*> anim;
        std::vector<CanvasScaler*> scale;
    };
    using Tables = OwnedTable<UIManager, Screens>;

    static UIAnimation* Screen(id screen);
};

}  // namespace arena
