/*
 * Compares the game's constant tables with literal copies, then checks that they agree with each
 * other. Stage widths are summed into the totals at which each stage begins, and a points total is
 * walked down the same widths to a stage and the progress left in it. The rank name follows from
 * the stage by integer division by 3, and the same division ties the later task goals to the
 * names.
 */
#include "game/shell/StaticValues.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace arena {
namespace {

struct LadderPlace {
    int stage;
    int progress;
};

// Walks the ladder the way the main menu does: each stage consumes its width.
LadderPlace WalkLadder(int points) {
    // The comparison is strict, so a total equal to a width moves on: 20 points use up the first
    // width of 20 and give stage 1 with progress 0.
    for (int i = 0; i < static_cast<int>(StaticValues::rankStages.size()); ++i) {
        if (points < StaticValues::rankStages[i]) {
            return {i, points};
        }
        points -= StaticValues::rankStages[i];
    }
    // Callers must test for -1 before looking up a name, because -1 / 3 is 0 and would read as the
    // first rank.
    return {-1, points};
}

TEST(StaticValuesTest, TablesHoldTheAuthoredValues) {
    const std::array<int, 19> reachedAt = {0,    20,   60,   120,  200,  300,  420,
                                           570,  745,  945,  1170, 1420, 1695, 1995,
                                           2345, 2745, 3245, 3995, 4995};
    int accumulated = 0;
    // Compared before the width is added, so each entry is the total at which its stage begins: 20
    // + 40 gives 60 for stage 2.
    for (size_t stage = 0; stage < reachedAt.size(); ++stage) {
        EXPECT_EQ(accumulated, reachedAt[stage]) << "stage " << stage;
        accumulated += StaticValues::rankStages[stage];
    }
    EXPECT_EQ(StaticValues::rankStages.back(), 999999999);

    const std::array<int, 7> pointsPerPlace = {20, 10, 5, 2, 2, 1, 1};
    EXPECT_EQ(StaticValues::rankScores, pointsPerPlace);

    const std::array<int, 20> taskTargets = {500, 1000, 250, 750, 1500, 100, 500,
                                             3000, 10000, 25000, 500, 3, 6, 9,
                                             12, 15, 18, 1, 3, 7};
    EXPECT_EQ(StaticValues::taskValues, taskTargets);

    ASSERT_EQ(StaticValues::names.size(), 246u);
    EXPECT_EQ(StaticValues::names.front(), "Player127");
    EXPECT_EQ(StaticValues::names[87], "Common :)");
    EXPECT_EQ(StaticValues::names.back(), "Combustion");
    for (std::string_view name : StaticValues::names) {
        EXPECT_FALSE(name.empty());
    }
    EXPECT_EQ(StaticValues::resetPos, glm::vec3(0.0f));
}

TEST(StaticValuesTest, LadderSizeAndRankTaskEdgeCases) {
    struct Case {
        int points;
        int stage;
        int progress;
        std::string_view rankName;
    };
    // Totals sit on both sides of the boundaries: 4994 - 3995 leaves 999 in stage 17, one short of
    // its width of 1000.
    const Case cases[] = {
        {0, 0, 0, "Bronze"},      {19, 0, 19, "Bronze"},     {20, 1, 0, "Bronze"},
        {120, 3, 0, "Silver"},    {4994, 17, 999, "Master"}, {4995, 18, 0, "Last"},
        {5100, 18, 105, "Last"},  {1000004993, 18, 999999998, "Last"},
    };
    for (const Case& c : cases) {
        const LadderPlace place = WalkLadder(c.points);
        EXPECT_EQ(place.stage, c.stage) << c.points << " points";
        EXPECT_EQ(place.progress, c.progress) << c.points << " points";
        EXPECT_EQ(StaticValues::rankNames[place.stage / 3], c.rankName) << c.points << " points";
    }
    // Only a profile with more points than all widths together runs off the ladder.
    EXPECT_EQ(WalkLadder(1000004994).stage, -1);

    const std::array<std::array<int, 2>, 4> scoreToSize = {{{19, 0}, {20, 1}, {45, 2}, {0, 0}}};
    for (const auto& [score, size] : scoreToSize) {
        EXPECT_EQ(score / StaticValues::increaseSize, size) << "score " << score;
    }

    // Tasks 11 to 16 are met exactly when a new rank name is first reached.
    for (int rank = 1; rank <= 6; ++rank) {
        // These goals are stage numbers, not points: goal 3 gives 3 / 3 = 1, a new name, while
        // stage 2 still gives 0.
        const int goal = StaticValues::taskValues[10 + rank];
        EXPECT_EQ(StaticValues::rankNames[goal / 3], StaticValues::rankNames[rank]);
        EXPECT_NE(StaticValues::rankNames[(goal - 1) / 3], StaticValues::rankNames[rank]);
    }
}

}  // namespace
}  // namespace arena
