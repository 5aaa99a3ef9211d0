/*
 * Tests how statistics open skins and how the carousel shows, selects and parks them. A Refresh
 * method of SkinSelection compares a statistic in GameData, or a match score passed in, with the
 * goals and sets flags in skinUnlock, which the carousel then turns into buttons, texts and lock
 * triggers. Task n belongs to skin n + 5, so task 2 opens skin 7. A statistic must be set before
 * its Refresh call, and a saved profile written before Launch().
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/menus/SkinSelection.h"
#include "game/shell/GameData.h"
#include "game/shell/StaticValues.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/menus/MenuArena.h"

namespace arena {
namespace {

using test::MenuArena;

// Takes a task index, not a skin index: skin 7 is asked for as task 2.
bool Unlocked(int task) {
    return GameData::data()->skinUnlock[static_cast<size_t>(task)];
}

// Counts over all tasks, so an unlock in a group that was not meant to change shows up too.
int UnlockedCount() {
    int n = 0;
    for (bool b : GameData::data()->skinUnlock) {
        n += b ? 1 : 0;
    }
    return n;
}

// For the first task of each group: one below the goal keeps it locked, the goal itself unlocks it.
TEST(SkinTasks, EachGroupUnlocksItsFirstTaskExactlyAtTheGoal) {
    struct Case {
        const char* name;
        int task;
        // Left empty for the score group, whose value reaches RefreshScores as an argument; the
        // other groups read the profile and ignore the number given to notify.
        std::function<void(int)> setStatistic;
        std::function<void(SkinSelection&, int)> notify;
    };
    const Case cases[] = {
        {"score", 0, [](int) {}, [](SkinSelection& s, int v) { s.RefreshScores(v); }},
        {"gems", 2, [](int v) { GameData::data()->stat_gems = v; },
         [](SkinSelection& s, int) { s.RefreshGems(); }},
        {"magnets", 5, [](int v) { GameData::data()->stat_magnets = v; },
         [](SkinSelection& s, int) { s.RefreshMagnet(); }},
        {"tiles", 7, [](int v) { GameData::data()->stat_blocks = v; },
         [](SkinSelection& s, int) { s.RefreshBlocks(); }},
        {"crown", 10, [](int v) { GameData::data()->stat_king = v; },
         [](SkinSelection& s, int) { s.RefreshKing(); }},
        {"rank", 11, [](int v) { GameData::data()->stat_rankId = v; },
         [](SkinSelection& s, int) { s.RefreshRank(); }},
        {"days", 17, [](int v) { GameData::data()->stat_days = v; },
         [](SkinSelection& s, int) { s.RefreshDays(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new arena for each group, as unlocks carried over from an earlier one would break the
        // count of 1 below.
        MenuArena arena;
        arena.Launch();
        SkinSelection& skins = *SkinSelection::Instance();
        // The goal comes from the game's own table, so the test follows it when it changes. For
        // task 0 it is 500: 499 must leave the task locked and 500 must open it.
        const int goal = StaticValues::taskValues[static_cast<size_t>(c.task)];
        c.setStatistic(goal - 1);
        c.notify(skins, goal - 1);
        EXPECT_FALSE(Unlocked(c.task));
        c.setStatistic(goal);
        c.notify(skins, goal);
        EXPECT_TRUE(Unlocked(c.task));
        EXPECT_EQ(UnlockedCount(), 1) << "only the notified group's first task";
    }
}

// The score tasks test the match score handed over, not the best score kept in the profile.
TEST(SkinTasks, ScoreNotificationUsesTheMatchScoreNotTheBestScore) {
    MenuArena arena;
    arena.Launch();
    SkinSelection& skins = *SkinSelection::Instance();
    // High enough to open both score tasks if it were read by mistake, so the 499 below would then
    // unlock task 0.
    GameData::data()->best_score = 5000;
    skins.RefreshScores(499);
    EXPECT_FALSE(Unlocked(0));
    skins.RefreshScores(1000);  // passes both goals at once: only the lower one unlocks now
    EXPECT_TRUE(Unlocked(0));
    EXPECT_FALSE(Unlocked(1));
    // The 1000 before already met this goal; task 1 opens now because task 0 no longer takes the
    // unlock.
    skins.RefreshScores(1001);
    EXPECT_TRUE(Unlocked(1));
}

// A statistic past several goals unlocks one task per notification; the creation pass tests them
// all.
TEST(SkinTasks, NotificationsUnlockOneAtATimeButTheCreationPassCatchesUpAll) {
    {
        MenuArena arena;
        arena.Launch();
        GameData::data()->stat_gems = 1500;
        // 1500 gems meet the goals of tasks 2, 3 and 4, so the count goes 1, 2, 3 with the
        // statistic unchanged.
        for (int expected = 1; expected <= 3; ++expected) {
            SkinSelection::Instance()->RefreshGems();
            EXPECT_EQ(UnlockedCount(), expected);
        }
        EXPECT_TRUE(Unlocked(2) && Unlocked(3) && Unlocked(4));
    }
    MenuArena arena;
    SaveData saved;
    saved.player_name = "Kim";
    saved.rank = 570;  // stage 7, in the first "Gold" stages
    saved.stat_rankId = 7;
    // No match has been played at the launch, so here the score tasks are tested against the best
    // score.
    saved.best_score = 620;
    saved.stat_days = 3;
    arena.WriteProfile(saved);
    arena.Launch();
    EXPECT_TRUE(Unlocked(11)) << "Silver reached";
    EXPECT_TRUE(Unlocked(12)) << "Gold reached";
    EXPECT_FALSE(Unlocked(13));
    EXPECT_TRUE(Unlocked(0)) << "the best score of 620 meets 500";
    EXPECT_FALSE(Unlocked(1));
    EXPECT_TRUE(Unlocked(17) && Unlocked(18));
    EXPECT_FALSE(Unlocked(19));
    // Tasks 0, 11, 12, 17 and 18; the statistics left at their defaults add none.
    EXPECT_EQ(UnlockedCount(), 5);
}

TEST(SkinCarousel, ViewShowsFreeLockedAndUnlockedSkinsAndKeepsWithinTheRow) {
    MenuArena arena;
    arena.Launch();
    SkinSelection& skins = *SkinSelection::Instance();
    GameData::data()->stat_gems = 250;
    skins.RefreshGems();  // skin 7 open
    skins.Show();
    EXPECT_TRUE(skins.Enabled());
    EXPECT_TRUE(skins.obj_skins->ActiveSelf());
    // Skin 0 has no task, hence no task picture, empty texts and a lock told to hide.
    EXPECT_FALSE(skins.but_left->Interactable()) << "skin 0 is first";
    EXPECT_TRUE(skins.but_select->Interactable());
    EXPECT_FALSE(skins.img_task->Enabled());
    EXPECT_EQ(skins.text_task->GetText(), "");
    EXPECT_EQ(skins.text_current->GetText(), "");
    EXPECT_TRUE(skins.anim_lock->IsTriggerSet("hide"));

    // Five steps from skin 0 reach skin 5, the first with a task. It is task 0, still locked, with
    // progress 0 towards 500.
    for (int i = 0; i < 5; ++i) {
        skins.Next();
    }
    EXPECT_EQ(skins.current_selection, 5);
    EXPECT_TRUE(skins.img_task->Enabled());
    EXPECT_EQ(skins.loc_string, "Skin1");
    EXPECT_EQ(skins.text_task->GetText(), Localization::Get("Skin1"));
    EXPECT_EQ(skins.text_current->GetText(), "0 / 500");
    EXPECT_FALSE(skins.but_select->Interactable());
    EXPECT_TRUE(skins.anim_lock->IsTriggerSet("show"));
    EXPECT_FALSE(skins.anim_lock->IsTriggerSet("hide")) << "the other trigger is reset";
    // The row moves 15 units to the left per skin: 5 * -15 = -75 here, and 24 * -15 = -360 for the
    // last skin below.
    EXPECT_FLOAT_EQ(skins.offsetX_target, -75.0f);

    skins.Next();
    skins.Next();
    EXPECT_EQ(skins.text_current->GetText(), "250 / 250")
        << "an open task shows its goal on both sides";
    EXPECT_TRUE(skins.but_select->Interactable());

    // Written straight into the profile, which skips the lock check of the select button; Show()
    // starts from this value.
    GameData::data()->skin_selected = 24;
    skins.Show();
    EXPECT_FALSE(skins.but_right->Interactable());
    EXPECT_TRUE(skins.but_left->Interactable());
    EXPECT_FLOAT_EQ(skins.offsetX, -360.0f) << "the row jumps to the current skin";
    EXPECT_FLOAT_EQ(skins.offsetY, -10.0f) << "and slides up from below";
    arena.Seconds(1.5);
    EXPECT_NEAR(skins.offsetY, 0.0f, 0.01f);
    EXPECT_NEAR(skins.transformSkins->LocalPosition().x, -360.0f, 0.01f);
    EXPECT_FLOAT_EQ(skins.transformSkins->LocalPosition().z, 15.0f);
}

TEST(SkinCarousel, SelectingSavesTheSkinWithTheMenuAndTheRowParksThreeSecondsAfterLeavingView) {
    MenuArena arena;
    arena.Launch();
    SkinSelection& skins = *SkinSelection::Instance();
    // Taken as a baseline because the launch may already have shown the menu; only the increase by
    // one matters.
    const int shows = MainMenu::Instance()->ShowCount();
    skins.Show();
    skins.Next();
    skins.Select();
    EXPECT_EQ(GameData::data()->skin_selected, 1);
    EXPECT_EQ(MainMenu::Instance()->ShowCount(), shows + 1)
        << "closing shows the menu, which saves";
    // Clears the value in memory first, so the 1 read afterwards must come from the file.
    GameData::data()->skin_selected = 0;
    GameData::data()->Load();
    EXPECT_EQ(GameData::data()->skin_selected, 1) << "the save file holds the new skin";

    // Reopened within 3 s of leaving view: the pending park is dropped and the models stay.
    arena.Seconds(1.5);
    EXPECT_FALSE(skins.Enabled()) << "out of view: the frame tick stops";
    EXPECT_TRUE(skins.IsInvoking("HideSkin"));
    skins.Show();
    EXPECT_FALSE(skins.IsInvoking("HideSkin"));
    // 5.5 s have now passed since the selection closed the carousel, well beyond the 3 s delay, so
    // a park that was still pending would have hidden the models.
    arena.Seconds(4.0);
    EXPECT_TRUE(skins.obj_skins->ActiveSelf());

    skins.Close();
    EXPECT_EQ(GameData::data()->skin_selected, 1) << "close keeps the skin";
    arena.Seconds(1.5);
    EXPECT_TRUE(skins.obj_skins->ActiveSelf());
    // The delay starts when the row leaves view, somewhere within the first 1.5 s, so it has run
    // out by 4.5 s after Close().
    arena.Seconds(3.0);
    EXPECT_FALSE(skins.obj_skins->ActiveSelf());
}

}  // namespace
}  // namespace arena
