/*
 * Feeds seven scores to IngameInfo::UpdatePlayerRanks and checks what comes out: the order, the
 * four rows, the king's target, the labels and the catch-up points. The fixture plays up to "Go!"
 * and then disables the clock component, so an update happens only through a direct call. Id 0 is
 * the human and ids 1 to 6 are bots; the tests index scores by id and rows by position. An update
 * can itself add to the scores, so the tests read them back afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/arena/King.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "support/AllocationCounter.h"
#include "platform/ui/Image.h"
#include "tests/game/shell/ArenaMatch.h"

namespace arena {
namespace {

using test::ArenaMatch;
using Scores = std::array<int, 7>;

// A player's id is its index in the roster; at() throws on an id outside it.
PlayerData& Entry(int id) {
    return *PlayersManager::playerDatas().at(static_cast<size_t>(id));
}

// A match at "Go!" with its clock stopped, so the leaderboard runs only when a test asks.
class Leaderboard : public ::testing::Test {
protected:
    // The singletons are fetched after ToGo because the launch creates them, and the clock is
    // switched off last because ToGo waits for it to come on.
    void SetUp() override {
        match.ToGo();
        info = IngameInfo::Instance();
        roster = PlayersManager::Instance();
        info->SetEnabled(false);
    }
    // Sets every score and the winning streak before the update, so nothing carries over from an
    // earlier call. The scores may differ from the input when it returns, as catch-up points are
    // added to them.
    void Rank(const Scores& scores, int gameDiff = 0) {
        for (int id = 0; id < 7; ++id) {
            Entry(id).score = scores[static_cast<size_t>(id)];
        }
        info->game_diff = gameDiff;
        info->UpdatePlayerRanks();
    }
    Scores Current() const {
        Scores s{};
        for (int id = 0; id < 7; ++id) {
            s[static_cast<size_t>(id)] = Entry(id).score;
        }
        return s;
    }
    // Rows count from 0: rows 0 to 2 hold the first three places, and row 3 holds the human when
    // placed fourth or lower.
    std::string Row(int row) const { return info->text_ranks[static_cast<size_t>(row)]->GetText(); }
    glm::vec4 RowColor(int row) const { return info->img_ranks[static_cast<size_t>(row)]->color; }

    ArenaMatch match;
    IngameInfo* info = nullptr;
    PlayersManager* roster = nullptr;
};

TEST_F(Leaderboard, AllScoresZeroRanksHigherIdsFirstAndShowsTheHumanSeventh) {
    // Compared as a difference, so the value left by the run to "Go!" does not matter.
    const int kingBefore = GameData::data()->stat_king;
    // A streak of 3 would pay catch-up points if the human led; here bot 6 leads the tie, so none
    // may appear.
    Rank({0, 0, 0, 0, 0, 0, 0}, 3);
    EXPECT_EQ(info->scoresIDs, (std::array<int32_t, 7>{6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Row(0), "1. 0 - " + Entry(6).name);
    EXPECT_EQ(Row(1), "2. 0 - " + Entry(5).name);
    EXPECT_EQ(Row(2), "3. 0 - " + Entry(4).name);
    // The last row carries the human's real place, 7, and not the row's own number, 4.
    EXPECT_EQ(Row(3), "7. 0 - " + Entry(0).name);
    EXPECT_TRUE(info->text_ranks[3]->Enabled());
    EXPECT_TRUE(info->img_ranks[3]->Enabled());
    EXPECT_EQ(RowColor(0), info->color_enemyRank);
    EXPECT_EQ(RowColor(3), info->color_playerRank);
    // The text takes the player's skin colour, while the row's background only tells human from
    // enemy.
    EXPECT_EQ(info->text_ranks[0]->color, PlayersManager::MainColor(Entry(6).skin));
    EXPECT_EQ(roster->kingPlayer->target, roster->PlayerTransform(6));
    EXPECT_EQ(Current(), (Scores{0, 0, 0, 0, 0, 0, 0})) << "no catch-up points";
    EXPECT_EQ(GameData::data()->stat_king, kingBefore);
}

TEST_F(Leaderboard, OrderIsDescendingWithTiesToTheHigherId) {
    // The 9s belong to ids 1 and 3 and the 7s to ids 0 and 5, so the order starts 3, 1, 5, 0. The
    // human is fourth and fills the last row.
    Rank({7, 9, 3, 9, 0, 7, 1});
    EXPECT_EQ(info->scoresIDs, (std::array<int32_t, 7>{3, 1, 5, 0, 2, 6, 4}));
    EXPECT_EQ(info->scoresArray, (std::array<int32_t, 7>{9, 9, 7, 7, 3, 1, 0}));
    EXPECT_EQ(Row(3), "4. 7 - " + Entry(0).name);
}

TEST_F(Leaderboard, HumanTyingForTheLeadIsSecondAndEarnsNothing) {
    const int kingBefore = GameData::data()->stat_king;
    // Human and bot 3 both have 10, and the higher id takes the lead. The streak of 3 therefore
    // pays nothing and the king counter stays.
    Rank({10, 2, 3, 10, 4, 5, 6}, 3);
    EXPECT_EQ(info->scoresIDs[0], 3);
    EXPECT_EQ(info->scoresIDs[1], 0);
    EXPECT_EQ(roster->kingPlayer->target, roster->PlayerTransform(3));
    EXPECT_EQ(Current(), (Scores{10, 2, 3, 10, 4, 5, 6}));
    EXPECT_EQ(GameData::data()->stat_king, kingBefore);
    EXPECT_EQ(RowColor(1), info->color_playerRank);
}

TEST_F(Leaderboard, HumanInThirdPlaceUsesRowTwoAndSwitchesRowThreeOff) {
    // Bots 1 and 3 lead with 9 and 8, and the human's 5 is third. The human is already among the
    // top three, so the fourth row is not needed.
    Rank({5, 9, 1, 8, 0, 0, 0});
    EXPECT_EQ(info->scoresIDs[2], 0);
    EXPECT_EQ(Row(2), "3. 5 - " + Entry(0).name);
    EXPECT_EQ(RowColor(2), info->color_playerRank);
    EXPECT_EQ(RowColor(0), info->color_enemyRank);
    EXPECT_FALSE(info->img_ranks[3]->Enabled());
    EXPECT_FALSE(info->text_ranks[3]->Enabled());
    // Dropping back to 4th switches the row on again.
    Rank({5, 9, 6, 8, 0, 0, 0});
    EXPECT_TRUE(info->img_ranks[3]->Enabled());
    EXPECT_EQ(Row(3), "4. 5 - " + Entry(0).name);
}

// Catch-up points for 2nd, 3rd and 4th when the human leads, by winning streak.
TEST_F(Leaderboard, CatchUpPointsFollowTheStreakTable) {
    // The points are listed by place (2nd, 3rd, 4th), not by player id.
    struct Case {
        int gameDiff;
        int human;
        std::array<int, 3> points;
    };
    // The pairs 400 and 401 at streak 3 pin the score above which second place gets 6 instead of
    // 3. Streak 9 gives the same as 3, and zero or a negative streak gives nothing.
    const Case cases[] = {{0, 100, {0, 0, 0}}, {-2, 100, {0, 0, 0}}, {1, 100, {1, 1, 2}},
                          {2, 100, {2, 1, 2}}, {3, 400, {3, 3, 2}},  {3, 401, {6, 3, 2}},
                          {9, 401, {6, 3, 2}}};
    for (const Case& c : cases) {
        // Read anew in each pass, since every case has the human leading and raises the counter by
        // one.
        const int kingBefore = GameData::data()->stat_king;
        // 2nd is bot 4, 3rd bot 2, 4th bot 6.
        const Scores scores{c.human, 10, 40, 5, 50, 1, 30};
        Rank(scores, c.gameDiff);
        Scores expected = scores;
        // For streak 3 and a human score of 401, bot 4 goes from 50 to 56, bot 2 from 40 to 43 and
        // bot 6 from 30 to 32.
        expected[4] += c.points[0];
        expected[2] += c.points[1];
        expected[6] += c.points[2];
        EXPECT_EQ(Current(), expected) << "diff " << c.gameDiff << " human " << c.human;
        EXPECT_EQ(Row(1), "2. 50 - " + Entry(4).name) << "rows show the scores before the points";
        EXPECT_EQ(GameData::data()->stat_king, kingBefore + 1);
        EXPECT_EQ(roster->kingPlayer->target, roster->PlayerTransform(0));
    }
}

TEST_F(Leaderboard, AFallingSecondPlaceGetsNoCatchUpPoints) {
    roster->FallPlayer(4);
    Rank({100, 10, 40, 5, 50, 1, 30}, 1);
    // Bot 4 keeps second place while falling and only loses its point. Had the others moved up,
    // bot 6 would be third and get 1, not the 2 that takes it to 32.
    EXPECT_EQ(Current(), (Scores{100, 10, 41, 5, 50, 1, 32}));
}

TEST_F(Leaderboard, ScoreLabelsAreRefreshedByTheUpdate) {
    Rank({2, 3, 0, 0, 0, 0, 1});
    EXPECT_EQ(roster->text_scores[1]->GetText(), "3");
    EXPECT_EQ(roster->text_scores[6]->GetText(), "1");
    // A score of zero shows as an empty label, not as "0".
    EXPECT_EQ(roster->text_scores[2]->GetText(), "");
}

// Once a second during play: with nothing changed, no row or label is rebuilt on the heap.
TEST_F(Leaderboard, AnUpdateWithUnchangedScoresAllocatesNothing) {
    // This first update builds the texts and may allocate, so the counter is created only after
    // it.
    Rank({3, 15, 2, 0, 7, 1234567, 9});
    test::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
        info->UpdatePlayerRanks();
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace arena
