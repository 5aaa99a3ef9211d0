/*
 * Checks how label text is split into runs of plain, styled and sprite content. Small helpers
 * build the expected runs, and whole lists are compared, so a stray split or a wrong style fails
 * as much as wrong text. The parser is tested directly first, then together with escaping, and
 * finally through a label, whose rich text switch and sprite words also shape the runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMarkup.h"

namespace arena {
namespace {

// Fields not set here keep their defaults, so comparing against this run also demands that the
// parsed one has no colour, weight or sprite.
TextRun Plain(const std::string& text) {
    TextRun r;
    r.text = text;
    return r;
}

TextRun SpriteRun(int index) {
    TextRun r;
    r.kind = TextRun::Kind::Sprite;
    r.spriteIndex = index;
    return r;
}

TextRun Colored(const std::string& text, glm::vec4 c) {
    TextRun r = Plain(text);
    r.hasColor = true;
    r.color = c;
    return r;
}

TextRun Bold(const std::string& text) {
    TextRun r = Plain(text);
    r.bold = true;
    return r;
}

TEST(TextMarkupTest, ParsesKnownTagsAndLeavesEverythingElseLiteral) {
    struct Case {
        std::string text;
        std::vector<TextRun> want;
    };
    // A tag counts only when complete and valid, otherwise its characters stay as text. A doubled
    // "<" yields a single one, a closing tag with nothing open is literal, and an unclosed colour
    // runs to the end.
    const std::vector<Case> cases = {
        {"<sprite=3>Bob", {SpriteRun(3), Plain("Bob")}},
        {"<sprite=18>", {SpriteRun(18)}},
        {"Bob", {Plain("Bob")}},
        {"", {}},
        {"<b", {Plain("<b")}},
        {"<sprite=3", {Plain("<sprite=3")}},
        {"<sprite=x>Bob", {Plain("<sprite=x>Bob")}},
        {"<sprite=>", {Plain("<sprite=>")}},
        {"<unknown>", {Plain("<unknown>")}},
        {"a</b>", {Plain("a</b>")}},
        {"1 < 2 > 0", {Plain("1 < 2 > 0")}},
        {"<b <sprite=1>", {Plain("<b "), SpriteRun(1)}},
        {"a<<b", {Plain("a<b")}},
        {"<b>x</b>y", {Bold("x"), Plain("y")}},
        {"<color=#FF0000>R</color>G", {Colored("R", {1, 0, 0, 1}), Plain("G")}},
        {"<color=red>R", {Colored("R", {1, 0, 0, 1})}},
        {"<color=#GG0000>R", {Plain("<color=#GG0000>R")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextMarkup::Parse(c.text), c.want) << c.text;
    }
}

TEST(TextMarkupTest, EscapedPlayerTextShowsExactlyAsTyped) {
    const std::vector<std::string> typed = {"<sprite=99>", "<b",    "a<<b", "<color=red>x</color>",
                                            "<",           "plain", "<<<"};
    for (const std::string& name : typed) {
        // The sprite tag in front shows that escaped text cannot disturb the markup before it.
        // Without escaping, the typed "a<<b" would come out as "a<b".
        const auto runs = TextMarkup::Parse("<sprite=7>" + Text::EscapeMarkup(name));
        // Stops the test on an empty result, since front() and begin() + 1 below need at least one
        // run.
        ASSERT_FALSE(runs.empty()) << name;
        EXPECT_EQ(runs.front(), SpriteRun(7)) << name;
        std::vector<TextRun> rest(runs.begin() + 1, runs.end());
        EXPECT_EQ(rest, (std::vector<TextRun>{Plain(name)})) << name;
    }
}

TEST(TextMarkupTest, LabelWithoutRichTextShowsTheMarkupItself) {
    Runtime rt;
    Text* label = GameObject::Create("label")->AddComponent<Text>();
    label->SetText("<sprite=3>Bob");
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{SpriteRun(3), Plain("Bob")}));
    // A sprite stands in plain text as U+FFFC, three bytes in UTF-8. The literal is split because
    // "B" is a hex digit and would otherwise join the last escape.
    EXPECT_EQ(label->PlainText(),
              "\xEF\xBF\xBC"
              "Bob");
    label->SetRichText(false);
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{Plain("<sprite=3>Bob")}));
    label->richText = true;  // the field set directly is noticed as well
    EXPECT_EQ(label->Runs().size(), 2u);
}

// A label's sprite words become pictures wherever they stand, in the style around them, while
// the text keeps them; plain labels and empty words change nothing.
TEST(TextMarkupTest, SpriteWordsDrawAsPicturesAndTheTextKeepsThem) {
    Runtime rt;
    Text* label = GameObject::Create("label")->AddComponent<Text>();
    label->SetText("+30strs");
    // The empty word must be skipped, as it would match at every position.
    label->SetSpriteWords({{"strs", 4}, {"", 9}});
    EXPECT_EQ(label->GetText(), "+30strs");
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{Plain("+30"), SpriteRun(4)}));

    label->SetText("<color=red>strs a strsstrs</color>");
    TextRun star = SpriteRun(4);
    star.hasColor = true;
    star.color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 red = star.color;
    // Neighbouring sprites stay separate runs, and each takes the surrounding red, as does the
    // text between them.
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{star, Colored(" a ", red), star, star}));

    label->SetRichText(false);
    // With rich text off, sprite words are left as text too, not just the tags.
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{Plain("<color=red>strs a strsstrs</color>")}));
}

}  // namespace
}  // namespace arena
