/*
 * Runs the game's UI screens inside an ArenaMatch and checks what UIManager keeps about them. Its
 * two lists, uiAnim and uiScale, run in parallel: one index stands for one screen. The tests reach
 * a screen by its id, request shows and hides through UIManager or on the UIAnimation itself, move
 * game time on with match.game.Seconds, and look at which parts are still switched on. Each test
 * builds its own match and brings it to the menu before it touches the lists.
 */
#include <gtest/gtest.h>

#include "game/shell/SafeArea.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/game/shell/ArenaMatch.h"

namespace arena {
namespace {

using test::ArenaMatch;
using Id = UIManager::id;

TEST(ScreenRegistry, EveryIdFindsItsScreenWithScalerAndAllSixStates) {
    ArenaMatch match;
    match.ToMenu();
    // Both sizes are asserted, not just expected, because the second loop below indexes uiScale by
    // the size of uiAnim.
    ASSERT_EQ(UIManager::uiAnim().size(), 14u);
    ASSERT_EQ(UIManager::uiScale().size(), 14u);
    const std::pair<Id, const char*> named[] = {{Id::MainMenu, "MainMenu"},
                                                {Id::IngameInfo, "IngameInfo"},
                                                {Id::LoadingScreen, "LoadingScreen"},
                                                {Id::GameBegin, "GameBegin"},
                                                {Id::GameResults, "GameResults"},
                                                {Id::IncreaseReward, "IncreaseReward"},
                                                {Id::Boom, "Boom"}};
    for (const auto& [id, name] : named) {
        EXPECT_EQ(ArenaMatch::ScreenOf(id)->Owner()->Name(), name);
    }
    for (size_t i = 0; i < UIManager::uiAnim().size(); ++i) {
        UIAnimation* ui = UIManager::uiAnim()[i];
        ASSERT_NE(ui->anim, nullptr) << i;
        // Comparing pointers ties each scaler to the object of the screen at the same index, so
        // two lists of equal length in different order would fail.
        EXPECT_EQ(UIManager::uiScale()[i], ui->Owner()->GetComponent<CanvasScaler>()) << i;
        for (const char* state : {"show", "hide", "show_l", "show_r", "hide_l", "hide_r"}) {
            EXPECT_TRUE(ui->anim->HasState(state)) << i << " " << state;
        }
    }
    // The launch showed the menu; the in-match screens start hidden with their ticks off.
    EXPECT_TRUE(ArenaMatch::TextsOn(Id::IngameInfo) == false);
    EXPECT_FALSE(IngameInfo::Instance()->Enabled());
    EXPECT_FALSE(LoadingScreen::Instance()->Enabled());
}

// The last request wins: every show or hide drops the pending switch-off of the one before.
TEST(ScreenRegistry, ShowAndHideTimingWithTheLastRequestWinning) {
    ArenaMatch match;
    match.ToMenu();
    const Id screen = Id::IngameInfo;  // has labels, no rectangular clip mask
    UIAnimation* ui = ArenaMatch::ScreenOf(screen);
    ASSERT_EQ(ui->rectMask, nullptr);

    // Show: everything on at once, own controller off after 2.5 s, content stays on.
    UIManager::ShowUI(screen);
    EXPECT_TRUE(ArenaMatch::OwnAnimOn(screen));
    EXPECT_EQ(ui->anim->CurrentStateName(), "show");
    EXPECT_TRUE(ArenaMatch::TextsOn(screen));
    // The checks bracket the 2.5 s switch-off: still on at 2.4 s, off at 2.6 s. The 0.1 s margin
    // on either side keeps the length of a frame from deciding the result.
    match.game.Seconds(2.4);
    EXPECT_TRUE(ArenaMatch::OwnAnimOn(screen));
    match.game.Seconds(0.2);
    EXPECT_FALSE(ArenaMatch::OwnAnimOn(screen));
    EXPECT_TRUE(ArenaMatch::TextsOn(screen));

    // Hide and show again within 2.5 s: the pending switch-off is dropped.
    UIManager::HideUI(screen);
    EXPECT_EQ(ui->anim->CurrentStateName(), "hide");
    EXPECT_TRUE(ArenaMatch::TextsOn(screen)) << "labels stay on while the hide plays";
    match.game.Seconds(1.0);
    UIManager::ShowUI(screen);
    // This brings the time to 3.0 s after the hide, whose switch-off would have fallen at 2.5 s
    // and taken the labels with it.
    match.game.Seconds(2.0);
    EXPECT_TRUE(ArenaMatch::TextsOn(screen)) << "the hide's switch-off must not run";

    // Show again 2 s into a show: the state restarts and the new 2.5 s count.
    UIManager::ShowUI(screen);
    EXPECT_FLOAT_EQ(ui->anim->StateTime(), 0.0f);
    // Now 3.0 s have passed since the earlier show but 1.0 s since this one, so the controller is
    // still on only if the old 2.5 s no longer count.
    match.game.Seconds(1.0);
    EXPECT_TRUE(ArenaMatch::OwnAnimOn(screen)) << "the first show's switch-off was replaced";

    // Hide within 2.5 s of a show: all off 2.5 s after the hide, not before.
    UIManager::HideUI(screen);
    // The show was 1.0 s old at the hide, so its own switch-off would have come 1.5 s from here.
    // Finding the controller on after 2.4 s proves that it was dropped.
    match.game.Seconds(2.4);
    EXPECT_TRUE(ArenaMatch::TextsOn(screen));
    EXPECT_TRUE(ArenaMatch::OwnAnimOn(screen));
    match.game.Seconds(0.2);
    EXPECT_TRUE(ArenaMatch::AllOff(screen));
    EXPECT_FALSE(ArenaMatch::OwnAnimOn(screen));
    // No delayed call may be left over that could switch a later show off.
    EXPECT_FALSE(ui->IsInvoking());
}

TEST(ScreenRegistry, SideVariantsPlayTheirStatesAndHideSwitchesAllOff) {
    ArenaMatch match;
    match.ToMenu();
    UIAnimation* ui = ArenaMatch::ScreenOf(Id::GameBegin);
    ui->ShowUI_left();
    EXPECT_EQ(ui->anim->CurrentStateName(), "show_l");
    EXPECT_TRUE(ArenaMatch::TextsOn(Id::GameBegin));
    // The hide follows with no time in between, so it also has to replace a show that has only
    // just begun.
    ui->HideUI_right();
    EXPECT_EQ(ui->anim->CurrentStateName(), "hide_r");
    match.game.Seconds(2.6);
    EXPECT_TRUE(ArenaMatch::AllOff(Id::GameBegin));
}

TEST(ScreenRegistry, SetScreenPicksTheMatchFactorOfEveryScaler) {
    ArenaMatch match;
    match.ToMenu();
    // The second pass must turn a factor of 1 back to 0, so a scaler that SetScreen reaches only
    // once fails.
    for (const bool isTab : {true, false}) {
        UIManager::SetScreen(isTab);
        for (CanvasScaler* scaler : UIManager::uiScale()) {
            EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, isTab ? 1.0f : 0.0f);
        }
    }
}

TEST(ScreenRegistry, SafeAreaFitsEveryPanelToTheDeviceSafeArea) {
    ArenaMatch match;
    // The device values are set before the launch, so the panel's first fit already finds them.
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea(Rect{0.0f, 60.0f, 1080.0f, 1740.0f});
    match.ToMenu();
    SafeArea* area =
        ArenaMatch::ScreenOf(Id::MainMenu)->Owner()->GetComponentInChildren<SafeArea>(true);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->LastSafeArea, (Rect{0.0f, 60.0f, 1080.0f, 1740.0f}));
    // Anchors are fractions of the screen. The bottom is 60 / 1920 = 0.03125, and the top is (60 +
    // 1740) / 1920 = 0.9375, since the rectangle holds a height and not an upper edge.
    EXPECT_FLOAT_EQ(area->Panel->anchorMin.y, 60.0f / 1920.0f);
    EXPECT_FLOAT_EQ(area->Panel->anchorMax.y, 1800.0f / 1920.0f);
    EXPECT_FLOAT_EQ(area->Panel->anchorMax.x, 1.0f);
}

}  // namespace
}  // namespace arena
