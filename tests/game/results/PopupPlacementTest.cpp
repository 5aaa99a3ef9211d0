#include <gtest/gtest.h>

#include "game/results/PopupPlacement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {

// A popup two levels under a canvas. With no other screen shown it covers nothing, so each late
// tick that gets past the popup's visibility test puts it on its first spot.
struct PopupRig {
    Runtime rt;
    GameObject* canvas = nullptr;
    GameObject* screen = nullptr;
    GameObject* popupObject = nullptr;
    PopupPlacement* popup = nullptr;

    PopupRig() {
        canvas = GameObject::Create("canvas");
        RectTransform::Ensure(canvas);
        canvas->AddComponent<Canvas>();
        screen = GameObject::Create("screen", canvas);
        RectTransform::Ensure(screen);
        popupObject = GameObject::Create("popup", screen);
        RectTransform::Ensure(popupObject)->Place({0.5f, 0.5f}, {0, 0}, {100, 50});
        popup = popupObject->AddComponent<PopupPlacement>();
    }
    // Offers one spot at x and ticks; true when the popup moved there.
    bool PlacesAt(float x) {
        popup->spots = {PopupPlacement::Spot{{0.5f, 0.5f}, {x, 0.0f}}};
        popup->LateUpdate();
        return RectTransform::Ensure(popupObject)->anchoredPosition.x == x;
    }
};

// The popup stays put while the groups above hide it, and follows every change of those groups:
// their alpha and switches, a group's cut-off of its parents, a group added later, a new parent.
TEST(PopupPlacement, StandsStillExactlyWhileTheGroupsAboveHideIt) {
    PopupRig rig;
    EXPECT_TRUE(rig.PlacesAt(10.0f));
    EXPECT_EQ(rig.popup->Current(), 0);

    CanvasGroup* screenGroup = rig.screen->AddComponent<CanvasGroup>();
    screenGroup->alpha = 0.0f;
    EXPECT_FALSE(rig.PlacesAt(20.0f)) << "a group made after the first tick hides it";
    screenGroup->SetEnabled(false);
    EXPECT_TRUE(rig.PlacesAt(30.0f)) << "a switched-off group counts for nothing";
    screenGroup->SetEnabled(true);
    screenGroup->alpha = 0.5f;
    CanvasGroup* canvasGroup = rig.canvas->AddComponent<CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    EXPECT_FALSE(rig.PlacesAt(40.0f)) << "the alphas multiply up to the canvas";
    screenGroup->ignoreParentGroups = true;
    EXPECT_TRUE(rig.PlacesAt(50.0f)) << "a group that ignores its parents ends the walk";

    screenGroup->ignoreParentGroups = false;
    EXPECT_FALSE(rig.PlacesAt(60.0f));
    canvasGroup->alpha = 1.0f;
    screenGroup->alpha = 0.0f;
    EXPECT_FALSE(rig.PlacesAt(70.0f));
    rig.popupObject->SetParent(rig.canvas);
    EXPECT_TRUE(rig.PlacesAt(80.0f)) << "moved out from under the hiding group";
}

}  // namespace
}  // namespace arena
