/*
 * Plays matches through ArenaMatch, brings each to the stage a test needs, and then reads or calls
 * the roster directly. One index links everything: slot 0 is the human and slots 1 to 6 are bots,
 * in the player data, the movers and the labels alike. Profile values have to be set before
 * Play(), as preparing the match copies them into slot 0. Scores live in the player data and reach
 * the labels only when they are refreshed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/arena/EnemyControl.h"
#include "game/arena/PlayerMove.h"
#include "game/presentation/SkinManager.h"
#include "game/shell/GameData.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"
#include "platform/ui/Canvas.h"
#include "tests/game/shell/ArenaMatch.h"

namespace arena {
namespace {

using test::ArenaMatch;

// Returns the live entry, so assigning through it changes the running match. A wrong id, negative
// ones included, makes at() throw instead of reading outside the list.
PlayerData& Entry(int id) {
    return *PlayersManager::playerDatas().at(static_cast<size_t>(id));
}

bool IsBotName(const std::string& name) {
    return std::find(StaticValues::names.begin(), StaticValues::names.end(), name) !=
           StaticValues::names.end();
}

// The sizes are asserted first because the loops index by them. The human has no bot controller,
// so controller k belongs to player k + 1: controller 0 steers player 1 and controller 5 steers
// player 6.
TEST(Roster, GathersSevenPlayersInIdOrder) {
    ArenaMatch match;
    match.ToMenu();
    PlayersManager* roster = PlayersManager::Instance();
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(PlayersManager::playerDatas().size(), 7u);
    ASSERT_EQ(roster->playerMoves.size(), 7u);
    ASSERT_EQ(roster->enemyControls.size(), 6u);
    ASSERT_NE(roster->kingPlayer, nullptr);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Entry(i).id, i);
        EXPECT_EQ(roster->playerMoves[static_cast<size_t>(i)]->playerID, i);
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(roster->enemyControls[static_cast<size_t>(k)]->move,
                  roster->playerMoves[static_cast<size_t>(k + 1)])
            << "bot controller " << k << " steers player " << k + 1;
    }
}

// The skins the roster gives as upcoming during the loading's last phase are those the bodies
// then wear, the looking itself draws nothing (the match goes on as it would), and a drawn
// loading screen has made their arena models by the countdown.
TEST(Roster, UpcomingSkinsAreWornAndTheirModelsAreMadeAhead) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ArenaMatch match(seed);
        match.ToMenu();
        // Chosen before Play(), so the first upcoming skin is known to be 3 whatever the seed.
        GameData::data()->skin_selected = 3;
        match.Play();
        LoadingScreen* loading = LoadingScreen::Instance();
        // Setting the flag inside the condition renews it each time RunUntil tests the progress.
        const auto drawnUntil = [&](float progress) {
            Canvas::SetDrawn(true);  // as a renderer with a picture to draw says each frame
            return loading->progress > progress;
        };
        match.RunUntil([&] { return drawnUntil(75.0f); }, 10.0);
        const std::vector<int32_t> upcoming = PlayersManager::Instance()->UpcomingSkins();
        // Asking twice must give the same list; a call that used up random draws would give
        // another one the second time.
        EXPECT_EQ(PlayersManager::Instance()->UpcomingSkins(), upcoming);
        ASSERT_EQ(upcoming.size(), 7u);
        EXPECT_EQ(upcoming[0], 3);
        match.RunUntil([&] { return drawnUntil(95.0f); }, 10.0);
        // The loading screen must still be up, or the models might have been made by the countdown
        // and the next check would prove nothing.
        ASSERT_TRUE(loading->Enabled());
        for (const int32_t skin : upcoming) {
            // False means there was nothing left to make. A skin worn by two players is asked for
            // twice and must give false both times.
            EXPECT_FALSE(SkinManager::Instance()->MakeModelAhead(skin))
                << "the model of skin " << skin << " was left to the countdown";
        }
        match.RunUntil([&] { return !loading->Enabled(); }, 10.0);
        for (int id = 0; id < 7; ++id) {
            EXPECT_EQ(Entry(id).skin, upcoming[static_cast<size_t>(id)]) << id;
        }
    }
}

// The human takes the profile's name, skin and medal; bots draw theirs; every score starts at 0
// with an empty label.
TEST(Roster, PreparationGivesNamesMedalsSkinsAndEmptyScoreLabels) {
    ArenaMatch match;
    match.ToMenu();
    GameData::data()->player_name = "Alice";
    GameData::data()->stat_rankId = 7;
    GameData::data()->skin_selected = 3;
    Entry(4).score = 12;  // left over from an earlier match
    match.Play();
    // Waits for the loading screen to finish, by which time names, skins and medals have been
    // handed out.
    match.RunUntil([] { return !LoadingScreen::Instance()->Enabled(); }, 10.0);
    PlayersManager* roster = PlayersManager::Instance();

    EXPECT_EQ(Entry(0).name, "Alice");
    EXPECT_EQ(Entry(0).skin, 3);
    // The medal is a sprite tag in front of the name, here with the profile's rank id 7.
    EXPECT_EQ(roster->text_names[0]->GetText(), "<sprite=7>Alice");
    std::set<std::string> botNames;
    for (int id = 1; id < 7; ++id) {
        const PlayerData& bot = Entry(id);
        EXPECT_TRUE(IsBotName(bot.name)) << bot.name;
        EXPECT_GE(bot.skin, 0);
        EXPECT_LT(bot.skin, 25);
        botNames.insert(bot.name);
        const std::string& label = roster->text_names[static_cast<size_t>(id)]->GetText();
        // For "<sprite=12>Bob" the bracket is at 10, so the two characters from 8 give medal 12
        // and the text from 11 gives the name.
        const size_t close = label.find('>');
        // Checked before the number is parsed, since stoi throws on text that is not a number.
        ASSERT_EQ(label.rfind("<sprite=", 0), 0u) << label;
        const int medal = std::stoi(label.substr(8, close - 8));
        EXPECT_GE(medal, 0);
        EXPECT_LT(medal, 19);
        EXPECT_EQ(label.substr(close + 1), bot.name);
    }
    // Two bots may share a name, so the test asks only that the six are not all the same.
    EXPECT_GT(botNames.size(), 1u) << "bots draw their names independently";
    for (int id = 0; id < 7; ++id) {
        EXPECT_EQ(Entry(id).score, 0);
        EXPECT_EQ(roster->text_scores[static_cast<size_t>(id)]->GetText(), "") << id;
        EXPECT_EQ(roster->text_names[static_cast<size_t>(id)]->color,
                  PlayersManager::MainColor(Entry(id).skin));
    }
}

// Red for a bot ahead of the human, white otherwise; an empty label at 0 keeps its colour.
TEST(Roster, ScoreLabelsFollowTheRedWhiteRule) {
    ArenaMatch match;
    match.ToGo();
    PlayersManager* roster = PlayersManager::Instance();
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 white{1, 1, 1, 1};
    // Green is neither of the rule's colours, so a label that still has it was left alone by the
    // refresh.
    const glm::vec4 marker{0, 1, 0, 1};
    struct Case {
        int score;
        const char* text;
        glm::vec4 color;
    };
    // The human has 5. Bot 2 ties with 5 and stays white, bot 1 with 6 turns red, and bot 3 with 0
    // gets an empty text and keeps the marker.
    const Case cases[7] = {{5, "5", white}, {6, "6", red},     {5, "5", white}, {0, "", marker},
                           {4, "4", white}, {120, "120", red}, {1, "1", white}};
    for (int id = 0; id < 7; ++id) {
        Entry(id).score = cases[id].score;
        roster->text_scores[static_cast<size_t>(id)]->color = marker;
    }
    roster->UpdateScores();
    for (int id = 0; id < 7; ++id) {
        Text* label = roster->text_scores[static_cast<size_t>(id)];
        EXPECT_EQ(label->GetText(), cases[id].text) << id;
        EXPECT_EQ(label->color, cases[id].color) << id;
    }
    // Labels change only when the scores are refreshed.
    Entry(3).score = 1;
    // The score is now 1, but without another UpdateScores() the label remains empty.
    EXPECT_EQ(roster->text_scores[3]->GetText(), "");
}

// While player 2 falls, a bonus of 5 changes nothing, but the call without an amount still adds 1.
// Player 3 is not falling and receives the same bonus in full, which shows that the fall made the
// difference.
TEST(Roster, BonusPointsSkipAFallingPlayerWhileOwnPointsCount) {
    ArenaMatch match;
    match.ToGo();
    IngameInfo::Instance()->SetEnabled(false);  // no leaderboard bonus in between
    PlayersManager* roster = PlayersManager::Instance();
    const int before = Entry(2).score;
    roster->FallPlayer(2);
    ASSERT_TRUE(roster->playerMoves[2]->isFall);
    roster->AddScore(2, 5);
    EXPECT_EQ(Entry(2).score, before);
    roster->AddScore(2);
    EXPECT_EQ(Entry(2).score, before + 1);
    const int other = Entry(3).score;
    roster->AddScore(3, 5);
    EXPECT_EQ(Entry(3).score, other + 5);
}

TEST(Roster, PickupsCountForTheHumansProfile) {
    ArenaMatch match;
    match.ToGo();
    IngameInfo::Instance()->SetEnabled(false);
    PlayersManager* roster = PlayersManager::Instance();
    // Totals are compared with their values before the pickups, so whatever the match has already
    // counted does not matter.
    const int gems = GameData::data()->stat_gems;
    const int magnets = GameData::data()->stat_magnets;
    const int score = Entry(0).score;
    const int botScore = Entry(5).score;
    roster->LootCollect(0);
    roster->MagnetCollect(0);
    roster->LootCollect(5);
    // Two loot pickups happen but the profile gains one gem: the bot's pickup raises only its own
    // score. The human's score rises by 2, one for the loot and one for the magnet.
    EXPECT_EQ(GameData::data()->stat_gems, gems + 1);
    EXPECT_EQ(GameData::data()->stat_magnets, magnets + 1);
    EXPECT_EQ(Entry(0).score, score + 2);
    EXPECT_EQ(Entry(5).score, botScore + 1);
}

TEST(Roster, ExactlyOneBotCarriesEachFollowHabitWhileTheMatchRuns) {
    ArenaMatch match;
    match.ToGo();
    // Gives the match two frames to hand out the habits before they are first counted.
    match.game.Frames(2);
    PlayersManager* roster = PlayersManager::Instance();
    // Counts at the start, after 30 seconds and after 60, so the rule must also hold later in the
    // match.
    for (int round = 0; round < 3; ++round) {
        int random = 0;
        int chasing = 0;
        // The habits are counted separately, so one bot carrying both would still pass.
        for (EnemyControl* bot : roster->enemyControls) {
            random += bot->FollowRandom ? 1 : 0;
            chasing += bot->FollowPlayer ? 1 : 0;
        }
        EXPECT_EQ(random, 1);
        EXPECT_EQ(chasing, 1);
        match.game.Seconds(30.0);
    }
}

}  // namespace
}  // namespace arena
