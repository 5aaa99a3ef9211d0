#include <array>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/presentation/SkinManager.h"
#include "game/results/ResultRow.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/StaticValues.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/results/ResultsArena.h"
#include "tests/game/shell/ArenaMatch.h"

namespace arena {
namespace {

using Id = UIManager::id;
using test::ResultsArena;

std::string RewardLabel(const ResultsArena& arena) {
    return arena.Results().text_reward->GetText();
}

const GameObject* ScreenRoot(UIManager::id id) {
    return UIManager::uiAnim().at(static_cast<size_t>(id))->Owner();
}

// "+", the points, "strs" (built in steps: GCC 12 warns wrongly on one chained expression).
std::string RewardText(int32_t points) {
    std::string text = "+";
    text += std::to_string(points);
    return text + "strs";
}

// Every placement earns its table points; the bonus adds a fixed 10 and the label shows the sum.
TEST(GameResults, PlacementsEarnTheirRankPointsWithAndWithoutTheBonus) {
    ResultsArena arena;
    for (int32_t place = 0; place < 7; ++place) {
        for (bool bonus : {false, true}) {
            SCOPED_TRACE("place " + std::to_string(place) + (bonus ? " with bonus" : ""));
            ResultsArena::PlaceHuman(place);
            const int32_t before = ResultsArena::Profile().rank;
            GameResults& results = ResultsArena::Results();
            results.ShowResults();
            const int32_t points = StaticValues::rankScores[static_cast<size_t>(place)];
            EXPECT_EQ(results.rank_data, points);
            EXPECT_EQ(ResultsArena::Profile().rank, before + points);
            EXPECT_EQ(
                results.text_results[static_cast<size_t>(place)]->GetText(),
                std::to_string(105 - 10 * place) + "pts " + PlayersManager::playerDatas()[0]->name);
            arena.Seconds(1.1);
            ASSERT_TRUE(ResultsArena::Shown(Id::IncreaseReward));
            if (bonus) {
                results.FinishRewardedAds();
            } else {
                results.CloseRewardAds();
            }
            const int32_t total = points + (bonus ? 10 : 0);
            EXPECT_EQ(ResultsArena::Profile().rank, before + total);
            EXPECT_EQ(RewardLabel(arena), RewardText(total));
            EXPECT_EQ(results.reward_video, bonus);
            EXPECT_FALSE(ResultsArena::Shown(Id::IncreaseReward));
            results.Continue();
            arena.Seconds(3.0);
        }
    }
}

// The rows follow the leaderboard's placement order; the human's row takes the player colour.
// With a streak the final update hands out catch-up points after ranking, so a row can show
// more points than the row above it.
TEST(GameResults, RowsKeepThePlacementOrderComputedBeforeCatchUpPoints) {
    ResultsArena arena;
    ResultsArena::PlaceHuman(0);
    IngameInfo& board = *IngameInfo::Instance();
    board.game_diff = 3;
    GameResults& results = ResultsArena::Results();
    results.ShowResults();
    EXPECT_EQ(results.scoresIDs, &board.scoresIDs) << "the placement array is held, not copied";
    EXPECT_EQ(results.rank_data, 20);
    const std::string& leader = PlayersManager::playerDatas()[0]->name;
    EXPECT_EQ(results.text_results[0]->GetText(), "105pts " + leader);
    // Second place had 100 and gets 3 (a streak of 3 or more, leader at or below 400 points).
    EXPECT_EQ(results.text_results[1]->GetText(), "103pts " + PlayersManager::playerDatas()[1]->name);
    EXPECT_EQ(results.img_ranks[0]->color, board.color_playerRank);
    for (size_t row = 1; row < 7; ++row) {
        EXPECT_EQ(results.img_ranks[row]->color, board.color_enemyRank) << "row " << row;
    }
    // The columns show the same: the points alone, the skin's colour, and the mark on the
    // human's row only. The rank points won read at once, before the offer is answered.
    for (size_t row = 0; row < 7; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const PlayerData& player = *PlayersManager::playerDatas()[static_cast<size_t>(board.scoresIDs[row])];
        const ResultRow& columns = *results.rows[row];
        EXPECT_EQ(columns.text_points->GetText(), std::to_string(player.score));
        EXPECT_EQ(columns.img_skin->color, SkinManager::Instance()->ColorsOf(player.skin).color);
        EXPECT_EQ(columns.obj_mark->ActiveSelf(), row == 0);
    }
    EXPECT_EQ(results.text_rankWon->GetText(), "+20strs");
    arena.Seconds(1.1);
    results.CloseRewardAds();
    EXPECT_EQ(results.text_rankWon->GetText(), "") << "the reward label takes over";
}

TEST(GameResults, WinStreakFollowsThePlacement) {
    struct Case {
        std::optional<int32_t> stored;
        int32_t place;
        int32_t expected;
    };
    const Case cases[] = {
        {std::nullopt, 0, 1}, {4, 0, 5}, {5, 1, 2}, {3, 6, 2}, {2, 3, 1}, {1, 1, 0}, {0, 4, 0},
        {std::nullopt, 2, 0},
        {-5, 0, 1},  // a damaged negative streak counts from 0
    };
    ResultsArena arena;
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("none")) +
                     ", place " + std::to_string(c.place));
        if (c.stored) {
            SettingsStore::SetInt("wins", *c.stored);
        } else {
            SettingsStore::DeleteKey("wins");
        }
        ResultsArena::PlaceHuman(c.place);
        ResultsArena::Results().ShowResults();
        EXPECT_EQ(SettingsStore::GetInt("wins", -1), c.expected);
    }
}

TEST(GameResults, BestScoreRisesOnlyForAStrictlyHigherScore) {
    struct Case {
        int32_t best;
        int32_t place;  // human score 105 - 10 * place
        int32_t expected;
    };
    const Case cases[] = {{95, 1, 95}, {96, 1, 96}, {94, 1, 95}, {0, 6, 45}};
    ResultsArena arena;
    for (const Case& c : cases) {
        SCOPED_TRACE("best " + std::to_string(c.best));
        ResultsArena::Profile().best_score = c.best;
        ResultsArena::PlaceHuman(c.place);
        ResultsArena::Results().ShowResults();
        EXPECT_EQ(ResultsArena::Profile().best_score, c.expected);
    }
}

// Nothing but an answer to the offer unlocks continue: not the results, not the offer
// opening, not asking for the video, not waiting. Continue then leads back to the menu.
TEST(GameResults, ContinueStaysLockedUntilTheOfferIsAnswered) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus video watched" : "bonus declined");
        ResultsArena arena(true);
        arena.Seconds(3.0);               // the advertising service gets ready
        UIManager::HideUI(Id::MainMenu);  // as play does
        ResultsArena::PlaceHuman(2);
        GameResults& results = ResultsArena::Results();
        results.ShowResults();
        EXPECT_TRUE(ResultsArena::Shown(Id::GameResults));
        EXPECT_FALSE(results.but_cont->Interactable());
        EXPECT_TRUE(results.anim_but_cont->IsInState("Disabled"));
        arena.Seconds(0.9);
        EXPECT_FALSE(ResultsArena::Shown(Id::IncreaseReward)) << "the offer waits one second";
        arena.Seconds(0.2);
        EXPECT_TRUE(ResultsArena::Shown(Id::IncreaseReward));
        EXPECT_FALSE(results.but_cont->Interactable());
        if (bonus) {
            results.ShowRewardAds();
            EXPECT_TRUE(ResultsArena::Shown(Id::IncreaseReward))
                << "the offer stays while the video plays";
            bool lockedUntilPaid = true;
            for (int frame = 0; frame < 60 * 20 && !results.reward_video; ++frame) {
                lockedUntilPaid = lockedUntilPaid && !results.but_cont->Interactable();
                arena.game.Frames(1);
            }
            ASSERT_TRUE(results.reward_video) << "the watched video grants the bonus";
            EXPECT_TRUE(lockedUntilPaid);
            EXPECT_EQ(results.text_reward->GetText(), "+15strs");
        } else {
            arena.Seconds(30.0);
            EXPECT_FALSE(results.but_cont->Interactable()) << "no time-out unlocks it";
            results.CloseRewardAds();
        }
        EXPECT_TRUE(results.but_cont->Interactable());
        EXPECT_FALSE(ResultsArena::Shown(Id::IncreaseReward));
        arena.Seconds(0.5);
        EXPECT_TRUE(results.anim_but_cont->IsInState("Normal"));

        ASSERT_FALSE(ResultsArena::Shown(Id::MainMenu));
        results.but_cont->Click();
        EXPECT_FALSE(ResultsArena::Shown(Id::GameResults));
        arena.Seconds(10.0);
        EXPECT_TRUE(ResultsArena::Shown(Id::MainMenu));
    }
}

// The same with a finger: while the offer is up its backdrop takes the touches meant for
// continue; once it is answered a tap on continue goes through.
TEST(GameResults, ATapReachesContinueOnlyOnceTheOfferIsAnswered) {
    ResultsArena arena;
    ScriptedTouches* touches = arena.game.systems.touches;
    auto tap = [&](const Button* button) {
        const glm::vec2 at = button->Owner()->GetComponent<RectTransform>()->ScreenRect().Center();
        touches->Tap(0, at);
        arena.game.Frames(3);
    };
    UIManager::HideUI(Id::MainMenu);
    UIManager::HideUI(Id::Privacy);
    arena.Seconds(3.0);
    ResultsArena::PlaceHuman(1);
    GameResults& results = ResultsArena::Results();
    results.ShowResults();
    arena.Seconds(1.5);
    ASSERT_TRUE(ResultsArena::Shown(Id::IncreaseReward));
    tap(results.but_cont);
    EXPECT_TRUE(ResultsArena::Shown(Id::GameResults)) << "the tap did not get through";

    const GameObject* offer = ScreenRoot(Id::IncreaseReward);
    const Button* noThanks = offer->Find("Panel/Card/NoThanks")->GetComponent<Button>();
    tap(noThanks);
    EXPECT_FALSE(ResultsArena::Shown(Id::IncreaseReward));
    EXPECT_EQ(results.text_reward->GetText(), RewardText(10));
    arena.Seconds(0.5);
    tap(results.but_cont);
    EXPECT_FALSE(ResultsArena::Shown(Id::GameResults));
}

// A video reported twice pays once.
TEST(GameResults, TheBonusIsGrantedOncePerResults) {
    ResultsArena arena;
    ResultsArena::PlaceHuman(6);
    GameResults& results = ResultsArena::Results();
    const int32_t before = ResultsArena::Profile().rank;
    results.ShowResults();
    arena.Seconds(1.1);
    results.FinishRewardedAds();
    results.FinishRewardedAds();
    EXPECT_EQ(ResultsArena::Profile().rank, before + 11);
    EXPECT_EQ(RewardLabel(arena), "+11strs");
}

// Points that cross into the next stage raise the new-rank popup on the results screen.
TEST(GameResults, APromotionRaisesTheRankPopupOnTheResultsScreen) {
    ResultsArena arena;
    arena.Seconds(5.0);  // any popup of the launch has gone
    ResultsArena::Profile().rank = 110;
    MainMenu::Instance()->UpdateRank();
    ASSERT_EQ(ResultsArena::Profile().stat_rankId, 2);
    ResultsArena::PlaceHuman(0);
    ResultsArena::Results().ShowResults();
    EXPECT_EQ(ResultsArena::Profile().rank, 130);
    EXPECT_EQ(ResultsArena::Profile().stat_rankId, 3);
    EXPECT_TRUE(ResultsArena::Shown(Id::InfoPopups));
}

// A whole match: the clock's end opens the results with the placement's points, the offer
// follows, and continue leads back to a reset arena and the menu.
TEST(GameResults, AWholeMatchEndsOnTheResultsAndReturnsToTheMenu) {
    test::ArenaMatch match;
    match.ToGo();
    const int32_t before = GameData::data()->rank;
    const double ran = match.RunUntil([] { return ResultsArena::Shown(Id::GameResults); }, 130.0);
    ASSERT_LT(ran, 130.0) << "the clock never ended the match";
    EXPECT_FALSE(IngameInfo::Instance()->Enabled());
    const std::array<int32_t, 7>& order = IngameInfo::Instance()->scoresIDs;
    int32_t place = 0;
    while (order[static_cast<size_t>(place)] != 0) {
        ++place;
    }
    GameResults& results = ResultsArena::Results();
    EXPECT_EQ(results.rank_data, StaticValues::rankScores[static_cast<size_t>(place)]);
    EXPECT_EQ(GameData::data()->rank, before + results.rank_data);
    for (size_t row = 0; row < 7; ++row) {
        const PlayerData& p = *PlayersManager::playerDatas()[static_cast<size_t>(order[row])];
        EXPECT_EQ(results.text_results[row]->PlainText(),
                  std::to_string(p.score) + "pts " + p.name);
    }
    match.RunUntil([] { return ResultsArena::Shown(Id::IncreaseReward); }, 1.2);
    ASSERT_TRUE(ResultsArena::Shown(Id::IncreaseReward));
    results.CloseRewardAds();
    results.but_cont->Click();
    match.RunUntil([] { return ResultsArena::Shown(Id::MainMenu); }, 20.0);
    EXPECT_TRUE(ResultsArena::Shown(Id::MainMenu));
    EXPECT_FALSE(ResultsArena::Shown(Id::GameResults));
}

}  // namespace
}  // namespace arena
