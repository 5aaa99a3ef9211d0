#include <gtest/gtest.h>

#include "game/menus/MenuSettings.h"
#include "game/menus/SkinSelection.h"
#include "game/shell/BackButton.h"
#include "game/shell/ArenaMatch.h"

namespace arena {
namespace {

using id = UIManager::id;

bool Shown(id screen) {
    return UIManager::uiAnim().at(static_cast<size_t>(screen))->IsShown();
}

// The phone's back button on the real arena: it closes the topmost screen that has a close
// control, the way that control does, and nothing else.
TEST(BackButton, ClosesTheTopScreenThatHasACloseControl) {
    test::ArenaMatch match;
    match.ToMenu();
    BackButton* back = BackButton::Instance();
    ASSERT_NE(back, nullptr);

    // First launch: the privacy screen is over the menu.
    ASSERT_TRUE(Shown(id::Privacy));
    EXPECT_TRUE(back->Press());
    EXPECT_FALSE(Shown(id::Privacy));
    EXPECT_TRUE(Shown(id::MainMenu));

    // Credits over settings over the menu: one press each, top first; then the menu stays.
    UIManager::ShowUI(id::Settings);
    MenuSettings::Instance()->SelectCredits();
    UIManager::ShowUI(id::InfoPopups);  // a passing popup is looked through
    EXPECT_TRUE(back->Press());
    EXPECT_FALSE(Shown(id::Credits));
    EXPECT_TRUE(Shown(id::Settings));
    EXPECT_TRUE(back->Press());
    EXPECT_FALSE(Shown(id::Settings));
    UIManager::HideUI(id::InfoPopups);
    EXPECT_FALSE(back->Press());
    EXPECT_TRUE(Shown(id::MainMenu));

    // The carousel closes back to the menu.
    SkinSelection::Instance()->Show();
    match.game.Frames(2);
    ASSERT_TRUE(Shown(id::SkinSelection));
    EXPECT_TRUE(back->Press());
    EXPECT_FALSE(Shown(id::SkinSelection));
    EXPECT_TRUE(Shown(id::MainMenu));
}

// Over a screen without a close control (the match) back does nothing; the first launch's
// privacy question, still open above it, is answered first.
TEST(BackButton, DoesNothingDuringTheMatch) {
    test::ArenaMatch match;
    match.ToGo();
    UIManager::id target{};
    ASSERT_TRUE(BackButton::Instance()->Target(target));
    EXPECT_EQ(target, id::Privacy);
    EXPECT_TRUE(BackButton::Instance()->Press());
    EXPECT_FALSE(BackButton::Instance()->Target(target));
    EXPECT_FALSE(BackButton::Instance()->Press());
    EXPECT_TRUE(Shown(id::IngameInfo));
}

}  // namespace
}  // namespace arena
