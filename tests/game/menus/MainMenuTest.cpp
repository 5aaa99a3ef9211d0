/*
 * Checks what the main menu shows and stores for a given profile, and which screens its buttons
 * open. A test launches a MenuArena, with a profile written beforehand where the start state
 * matters, and then reads the menu's widgets and GameData. Launching already shows the menu and
 * updates the rank; later changes to GameData appear only after UpdateRank or Show is called. The
 * rank tests follow points to a stage, which selects the goal text, slider, name, colour and
 * medal, and to the stored stage that decides about the popup.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/menus/SkinSelection.h"
#include "game/presentation/SkinManager.h"
#include "game/results/InfoPopups.h"
#include "game/results/RankMedals.h"
#include "game/shell/GameData.h"
#include "platform/anim/Animator.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using Id = UIManager::id;
using test::MenuArena;

bool Shown(Id id) {
    return MenuArena::ScreenOf(id)->IsShown();
}

// Reads the animator of the rank popup itself, which says more than the InfoPopups screen being
// shown.
bool RankPopupShowing() {
    return InfoPopups::Instance()->anim_newRank->IsInState("show");
}

TEST(MainMenu, RankPointsBecomeStagesWithTheirProgressNameColourAndMedal) {
    struct Case {
        int32_t points;
        int32_t stage;
        const char* goal;
        float value;
        float max;
        const char* rank;
    };
    // Each stage has its own width and the points left over fill the slider. Stages 0 to 2 take 20
    // + 40 + 60 = 120 points, so 119 is 59 of 60 in stage 2 and 120 opens stage 3 at 0 of 80.
    // Stage 18 starts at 4995 and has no visible goal: 5100 shows just the 105 points above it,
    // with the slider full.
    const Case cases[] = {
        {0, 0, "0 / 20", 0.0f, 20.0f, "Bronze"},
        {19, 0, "19 / 20", 19.0f, 20.0f, "Bronze"},
        {20, 1, "0 / 40", 0.0f, 40.0f, "Bronze"},
        {119, 2, "59 / 60", 59.0f, 60.0f, "Bronze"},
        {120, 3, "0 / 80", 0.0f, 80.0f, "Silver"},
        {2744, 14, "399 / 400", 399.0f, 400.0f, "Platinum"},
        {4994, 17, "999 / 1000", 999.0f, 1000.0f, "Master"},
        {4995, 18, "0", 999999999.0f, 999999999.0f, "Last"},
        {5100, 18, "105", 999999999.0f, 999999999.0f, "Last"},
    };
    MenuArena arena;
    arena.Launch();
    MainMenu& menu = *MainMenu::Instance();
    const RankMedals& medals = *RankMedals::Instance();
    // One medal for each stage from 0 to 18, and one colour for three stages, with the last stage
    // alone in the seventh. The sizes are asserted first because the loop indexes both lists.
    ASSERT_EQ(medals.sprites.size(), 19u);
    ASSERT_EQ(medals.colors.size(), 7u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points");
        GameData::data()->rank = c.points;
        menu.UpdateRank();
        EXPECT_EQ(GameData::data()->stat_rankId, c.stage);
        EXPECT_EQ(menu.text_rankGoal->GetText(), c.goal);
        EXPECT_EQ(menu.rank_slider->Value(), c.value);
        EXPECT_EQ(menu.rank_slider->MaxValue(), c.max);
        // loc_string holds a translation key, not the shown text. It is shared: UpdateRank leaves
        // the rank's key in it, and after a full Show it holds "Best".
        EXPECT_EQ(menu.loc_string, c.rank);
        EXPECT_EQ(menu.text_rankName->GetText(), Localization::Get(c.rank));
        // Integer division groups the stages by rank: 14 / 3 = 4 is Platinum, 17 / 3 = 5 is Master
        // and 18 / 3 = 6 is the last colour.
        EXPECT_EQ(menu.text_rankName->color, medals.colors[static_cast<size_t>(c.stage / 3)]);
        EXPECT_EQ(menu.rank_image->sprite, medals.sprites[static_cast<size_t>(c.stage)]);
    }
}

// The stored stage is the popup's memory: one popup per promotion, however many stages it
// spans; a stored stage above what the points give is lowered silently; more points than the
// ladder holds leave everything as it was.
TEST(MainMenu, TheRankPopupFiresOncePerPromotion) {
    struct Case {
        const char* name;
        int32_t points;
        int32_t storedStage;
        int32_t stage;
        bool popup;
    };
    // The last stage is 999999999 points wide and starts at 4995, so 4995 + 999999999 = 1000004994
    // is the first value past the ladder, and the stored 7 stays. With 130 points the stage is 3,
    // so a stored 10 drops to 3 without a popup.
    const Case cases[] = {
        // 420 to 569 points are stage 6.
        {"500 points, stage 0 stored", 500, 0, 6, true},
        {"20 points, stage 0 stored", 20, 0, 1, true},
        {"stage already stored", 500, 6, 6, false},
        {"stored stage too high", 130, 10, 3, false},
        {"beyond the ladder", 1000004994, 7, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuArena arena;
        SaveData saved;
        saved.player_name = "Tester";
        saved.rank = c.points;
        saved.stat_rankId = c.storedStage;
        // The profile has to be written before Launch, which loads it and compares the stored
        // stage with the points.
        arena.WriteProfile(saved);
        arena.Launch();
        EXPECT_EQ(GameData::data()->stat_rankId, c.stage);
        EXPECT_EQ(RankPopupShowing(), c.popup);
        if (c.popup) {
            EXPECT_TRUE(Shown(Id::InfoPopups));
            EXPECT_EQ(InfoPopups::Instance()->img_newRank->sprite,
                      RankMedals::Instance()->sprites[static_cast<size_t>(c.stage)]);
        }
        // Showing the menu again with the same points opens nothing new.
        arena.Seconds(1.0);
        // A popup played again would start its state over and its time would fall below the value
        // noted here. For the cases without a popup the same check shows that the resting state
        // was not left.
        const float played = InfoPopups::Instance()->anim_newRank->StateTime();
        MainMenu::Instance()->Show();
        arena.game.Frames(1);
        EXPECT_GE(InfoPopups::Instance()->anim_newRank->StateTime(), played);
        EXPECT_EQ(GameData::data()->stat_rankId, c.stage);
    }
}

TEST(MainMenu, ShowDrawsTheNameInTheSkinColourAndTheBestScore) {
    MenuArena arena;
    SaveData saved;
    saved.player_name = "Mira";
    saved.skin_selected = 3;
    arena.WriteProfile(saved);
    arena.Launch();
    MainMenu& menu = *MainMenu::Instance();
    EXPECT_TRUE(Shown(Id::MainMenu));
    EXPECT_EQ(menu.inputField->GetText(), "Mira");
    EXPECT_EQ(menu.inputField->textComponent->color, SkinManager::Instance()->ColorsOf(3).color);
    EXPECT_EQ(menu.text_bestScore->GetText(), Localization::Get("Best") + " 0");
    EXPECT_EQ(menu.loc_string, "Best");

    // Changed in memory only, so the second Show has to read score and skin afresh instead of
    // keeping what it drew at launch.
    GameData::data()->best_score = 321;
    GameData::data()->skin_selected = 9;
    menu.Show();
    EXPECT_EQ(menu.text_bestScore->GetText(), Localization::Get("Best") + " 321");
    EXPECT_EQ(menu.inputField->textComponent->color, SkinManager::Instance()->ColorsOf(9).color);
    EXPECT_TRUE(menu.anim_playerSkin->IsInState("show"));
}

// Each button gets its own arena, because a press changes which screens are shown and would spoil
// the next check. Settings leaves the menu shown beneath it, while skins and play hide it.
TEST(MainMenu, ButtonsLeadToPlaySkinsAndSettings) {
    {
        SCOPED_TRACE("settings open over the menu");
        MenuArena arena;
        arena.Launch();
        MainMenu::Instance()->SelectSettings();
        EXPECT_TRUE(Shown(Id::Settings));
        EXPECT_TRUE(Shown(Id::MainMenu));
    }
    {
        SCOPED_TRACE("skins replace the menu");
        MenuArena arena;
        arena.Launch();
        MainMenu::Instance()->SelectSkins();
        EXPECT_FALSE(Shown(Id::MainMenu));
        // The skin preview has its own animator, so leaving the menu must also send it to "hide".
        EXPECT_TRUE(MainMenu::Instance()->anim_playerSkin->IsInState("hide"));
        EXPECT_TRUE(Shown(Id::SkinSelection));
        EXPECT_TRUE(SkinSelection::Instance()->isShow);
    }
    {
        SCOPED_TRACE("play starts the loading");
        MenuArena arena;
        arena.Launch();
        MainMenu::Instance()->SelectPlay();
        EXPECT_FALSE(Shown(Id::MainMenu));
        EXPECT_TRUE(Shown(Id::LoadingScreen));
    }
}

}  // namespace
}  // namespace arena
