#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/shell/GameData.h"
#include "game/shell/ScenesManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "support/GameHarness.h"

namespace arena {
namespace {

using test::GameHarness;

TEST(SceneFlow, LaunchLoadsTheArenaAndShowsTheMenuExactlyOnce) {
    GameHarness game;
    game.Launch();
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "start");
    ASSERT_NE(GameData::data(), nullptr);
    game.Frames(3);
    EXPECT_EQ(ScenesManager::CurrentSceneName(), "map1");
    EXPECT_EQ(ScenesManager::CurrentScene(), 1);
    ASSERT_NE(MainMenu::Instance(), nullptr);
    EXPECT_EQ(MainMenu::Instance()->ShowCount(), 1);
    // The profile came along from "start" and is still the only one.
    EXPECT_EQ(GameData::data()->Owner()->GetScene(), game.rt.PersistentScene());
    game.Frames(60);
    EXPECT_EQ(MainMenu::Instance()->ShowCount(), 1);
}

// Only the exact name "start" skips the menu; every other scene shows it.
TEST(SceneFlow, SceneNameRuleIsCaseSensitiveAndTimeScaleIsReset) {
    GameHarness game;
    game.rt.RegisterScene("Start", [](Scene&) {
        GameObject::Create("ScenesManager")->AddComponent<ScenesManager>();
        GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    });
    game.Launch();
    game.Frames(3);
    ASSERT_EQ(MainMenu::Instance()->ShowCount(), 1);

    Time::SetTimeScale(0.25f);
    game.rt.LoadScene("Start");
    EXPECT_EQ(MainMenu::Instance()->ShowCount(), 1) << "a fresh menu of the new scene was shown once";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    Time::SetTimeScale(0.25f);
    game.rt.LoadScene("start");
    EXPECT_EQ(MainMenu::Instance(), nullptr) << "the menu of the torn-down scene is gone";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST(SceneFlow, DelayedAsynchronousLoadNeverActivatesBefore1_6Seconds) {
    GameHarness game;
    game.Launch();
    game.Frames(3);
    ScenesManager::Instance()->loadScene("start");
    const double requested = Time::Now();
    double activatedAt = -1.0;
    while (Time::Now() - requested < 3.0 && activatedAt < 0.0) {
        game.Frames(1);
        if (ScenesManager::CurrentSceneName() == "start") {
            activatedAt = Time::Now();
        }
    }
    ASSERT_GT(activatedAt, 0.0);
    EXPECT_GE(activatedAt - requested, 1.6 - 1e-6);
    EXPECT_LT(activatedAt - requested, 1.6 + 0.1);
}

// The pictures painted on first use (the rank medals) are painted behind the loading screen, at
// least a step in every frame it is drawn (a quick machine finishes them all in a slice of each
// frame; a slow one paints what is left on first use), so the match that follows paints little
// or none; where nothing is drawn, none is painted at all.
TEST(SceneFlow, TheLoadingScreenPaintsThePicturesAheadWhereTheyAreDrawn) {
    // PaintAhead paints a row when one is left, and says so.
    const auto RowsLeft = [] {
        int rows = 0;
        while (SpriteLibrary::PaintAhead(1)) {
            ++rows;
        }
        return rows;
    };
    constexpr int kRowsPerStep = 16;
    int undrawnLeft = 0;
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "headless");
        GameHarness game;
        game.Launch();
        game.Frames(3);
        ScenesManager::Instance()->loadScene("start");
        const double requested = Time::Now();
        int frames = 0;
        while (Time::Now() - requested < 1.5) {
            Canvas::SetDrawn(drawn);  // as a renderer with a picture to draw says each frame
            game.Frames(1);
            ++frames;
        }
        ASSERT_NE(ScenesManager::CurrentSceneName(), "start") << "still loading";
        const int left = RowsLeft();
        if (!drawn) {
            undrawnLeft = left;
            EXPECT_GT(left, (frames - 2) * kRowsPerStep) << "nothing was painted ahead";
        } else if (left > 0) {
            EXPECT_GE(undrawnLeft - left, (frames - 2) * kRowsPerStep) << "a frame painted nothing";
        }
    }
}

}  // namespace
}  // namespace arena
