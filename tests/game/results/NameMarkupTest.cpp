#include <string>

#include <gtest/gtest.h>

#include "game/menus/MainMenu.h"
#include "game/results/ResultRow.h"
#include "game/shell/IngameInfo.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/game/results/ResultsArena.h"

namespace arena {
namespace {

using test::ResultsArena;

constexpr const char* kSprite = "\xEF\xBF\xBC";  // U+FFFC, how a label's inline picture reads

// A typed name that looks like markup is stored as typed and shown as typed in every label
// that carries it: the name field, the results rows, the leaderboard and the label over the
// body (which puts the player's medal before it).
TEST(NameMarkup, ATypedNameShowsLiterallyEverywhere) {
    const std::string names[] = {"<sprite=99>", "<b>Bold", "<color=red>R</color>", "<<x", "a<"};
    ResultsArena arena;
    MainMenu& menu = *MainMenu::Instance();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        menu.inputField->SetText(name);  // as typing ends up
        EXPECT_EQ(ResultsArena::Profile().player_name, name);
        menu.Show();
        EXPECT_EQ(ResultsArena::Profile().player_name, name) << "a menu display keeps it";
        EXPECT_EQ(menu.inputField->textComponent->PlainText(), name);

        PlayersManager::Instance()->PreparePlayers();
        ASSERT_EQ(PlayersManager::playerDatas()[0]->name, name);
        const std::string overBody = PlayersManager::Instance()->text_names[0]->PlainText();
        EXPECT_EQ(overBody, kSprite + name);

        ResultsArena::PlaceHuman(0);
        IngameInfo::Instance()->UpdatePlayerRanks();
        EXPECT_EQ(IngameInfo::Instance()->text_ranks[0]->PlainText(), "1. 105 - " + name);

        ResultsArena::Results().ShowResults();
        EXPECT_EQ(ResultsArena::Results().text_results[0]->PlainText(), "105pts " + name);
        ASSERT_NE(ResultsArena::Results().rows[0], nullptr);
        EXPECT_EQ(ResultsArena::Results().rows[0]->text_name->PlainText(), name) << "the name column";
        arena.Seconds(1.1);
        ResultsArena::Results().CloseRewardAds();
    }
    // A stored name longer than the field holds is shown cut but kept whole.
    const std::string longName = "<sprite=1><sprite=2><sprite=3>";
    ResultsArena::Profile().player_name = longName;
    menu.Show();
    EXPECT_EQ(ResultsArena::Profile().player_name, longName);
    ResultsArena::Profile().player_name = names[4];
    // And it reaches the save file unchanged.
    ASSERT_TRUE(ResultsArena::Profile().Save());
    ResultsArena::Profile().player_name = "other";
    ResultsArena::Profile().Load();
    EXPECT_EQ(ResultsArena::Profile().player_name, names[4]);
}

}  // namespace
}  // namespace arena
