/*
 * Turns label markup into a flat list of styled runs, and runs back into visible characters. Parse
 * walks the text once, hands plain stretches to a Parser and offers it each bracketed tag.
 * Parser::Tag then changes the current style, adds a sprite or refuses, and a refused tag stays in
 * the text. The style is copied into a run when the run is made, so a later tag does not alter
 * earlier runs. ReplaceWords works afterwards, on finished runs.
 */
#include "platform/ui/TextMarkup.h"

#include <cctype>
#include <cstdlib>

namespace arena {
namespace {

struct Style {
    bool hasColor = false;
    glm::vec4 color{1.0f};
    // Depths rather than flags: with two b tags open, one closing tag leaves 1 and the text stays
    // bold.
    int bold = 0;
    int italic = 0;
    float sizeScale = 1.0f;
};

struct Parser {
    std::vector<TextRun> runs;
    Style style;
    std::vector<Style> colorStack;  // styles before each open <color>
    std::vector<float> sizeStack;

    void AppendText(std::string_view s) {
        if (s.empty()) {
            return;
        }
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // An equal style extends the last run, so text interrupted by a literal bracket or a
            // refused tag still ends as one run, and ReplaceWords can find a word across the
            // break.
            if (last.kind == TextRun::Kind::Text && last.hasColor == style.hasColor &&
                last.color == style.color && last.bold == (style.bold > 0) &&
                last.italic == (style.italic > 0) && last.sizeScale == style.sizeScale) {
                last.text.append(s);
                return;
            }
        }
        TextRun r = StyledRun();
        r.text = std::string(s);
        runs.push_back(std::move(r));
    }

    void AppendSprite(int index) {
        TextRun r = StyledRun();
        r.kind = TextRun::Kind::Sprite;
        r.spriteIndex = index;
        runs.push_back(std::move(r));
    }

    TextRun StyledRun() const {
        TextRun r;
        r.hasColor = style.hasColor;
        r.color = style.color;
        r.bold = style.bold > 0;
        r.italic = style.italic > 0;
        r.sizeScale = style.sizeScale;
        return r;
    }

    // Applies one tag's content (between < and >); false when it is not a tag we know.
    bool Tag(std::string_view tag);
};

bool ParseInt(std::string_view s, int& out) {
    // Six digits at most keep v at or below 999999, so it cannot overflow. A sign is not a digit,
    // so negative numbers are refused.
    if (s.empty() || s.size() > 6) {
        return false;
    }
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseColor(std::string_view s, glm::vec4& out) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        s = s.substr(1, s.size() - 2);
    }
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
    };
    for (const Named& n : kNames) {
        if (s == n.name) {
            out = n.color;
            return true;
        }
    }
    // A length of 7 or 9 leaves three or four whole pairs after the #, so s[i + 1] stays in range
    // and c stops at 3. With three pairs alpha keeps its 1.0.
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // For #FF8000 the green pair 80 gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool Parser::Tag(std::string_view tag) {
    int n = 0;
    if (tag.substr(0, 7) == "sprite=" && ParseInt(tag.substr(7), n)) {
        AppendSprite(n);
        return true;
    }
    if (tag == "b" || tag == "i") {
        (tag == "b" ? style.bold : style.italic)++;
        return true;
    }
    // A closing tag with nothing open is refused and shows as typed, which also keeps the depth
    // from going below zero.
    if ((tag == "/b" && style.bold > 0) || (tag == "/i" && style.italic > 0)) {
        (tag == "/b" ? style.bold : style.italic)--;
        return true;
    }
    glm::vec4 c;
    if (tag.substr(0, 6) == "color=" && ParseColor(tag.substr(6), c)) {
        colorStack.push_back(style);
        style.hasColor = true;
        style.color = c;
        return true;
    }
    if (tag == "/color" && !colorStack.empty()) {
        // Only the colour comes back from the saved style; restoring the whole of it would undo a
        // bold, italic or size change made since the colour tag opened.
        style.hasColor = colorStack.back().hasColor;
        style.color = colorStack.back().color;
        colorStack.pop_back();
        return true;
    }
    // The number lies between the = and the %: size=150% has 9 characters, so 9 - 6 = 3 are parsed
    // from position 5 and the scale becomes 1.5. The new scale replaces an enclosing one and is
    // not multiplied by it.
    if (tag.substr(0, 5) == "size=" && tag.size() > 6 && tag.back() == '%' &&
        ParseInt(tag.substr(5, tag.size() - 6), n)) {
        sizeStack.push_back(style.sizeScale);
        style.sizeScale = static_cast<float>(n) / 100.0f;
        return true;
    }
    if (tag == "/size" && !sizeStack.empty()) {
        style.sizeScale = sizeStack.back();
        sizeStack.pop_back();
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> TextMarkup::Parse(std::string_view text) {
    Parser p;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // The text before the bracket goes out first, because Tag may change the style and this
        // text belongs to the old one.
        p.AppendText(text.substr(plainStart, i - plainStart));
        if (i + 1 < text.size() && text[i + 1] == '<') {
            p.AppendText("<");
            i += 2;
            plainStart = i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        const size_t nextOpen = text.find('<', i + 1);
        // A tag must close before the next opening bracket. In "5 < 6" followed by a real b tag,
        // the first bracket is therefore literal and the b tag still works.
        if (close != std::string_view::npos &&
            (nextOpen == std::string_view::npos || close < nextOpen) &&
            p.Tag(text.substr(i + 1, close - i - 1))) {
            i = close + 1;
        } else {
            // Only the bracket is consumed here; what follows it is scanned again as ordinary
            // text.
            p.AppendText("<");
            ++i;
        }
        plainStart = i;
    }
    p.AppendText(text.substr(plainStart));
    return p.runs;
}

std::vector<TextRun> TextMarkup::Literal(std::string_view text) {
    std::vector<TextRun> runs;
    if (!text.empty()) {
        TextRun r;
        r.text = std::string(text);
        runs.push_back(std::move(r));
    }
    return runs;
}

std::string TextMarkup::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        out.push_back(c);
        if (c == '<') {
            out.push_back('<');
        }
    }
    return out;
}

std::string TextMarkup::PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        if (r.kind == TextRun::Kind::Sprite) {
            out += "\xEF\xBF\xBC";
        } else {
            out += r.text;
        }
    }
    return out;
}

void TextMarkup::ReplaceWords(std::vector<TextRun>& runs, const std::vector<SpriteWord>& words) {
    for (const SpriteWord& word : words) {
        // An empty word would match at the same position forever, as from would not move on.
        if (word.word.empty()) {
            continue;
        }
        // Each word rebuilds the list, so later words see only the text that earlier ones left.
        // With AB listed before A, the text ABA becomes the sprite of AB and then the sprite of A.
        std::vector<TextRun> out;
        out.reserve(runs.size());
        for (TextRun& run : runs) {
            if (run.kind != TextRun::Kind::Text || run.text.find(word.word) == std::string::npos) {
                out.push_back(std::move(run));
                continue;
            }
            size_t from = 0;
            for (size_t at = run.text.find(word.word); at != std::string::npos;
                 at = run.text.find(word.word, from)) {
                if (at > from) {
                    TextRun piece = run;
                    piece.text = run.text.substr(from, at - from);
                    out.push_back(std::move(piece));
                }
                TextRun sprite = run;
                sprite.kind = TextRun::Kind::Sprite;
                sprite.text.clear();
                sprite.spriteIndex = word.sprite;
                out.push_back(std::move(sprite));
                // The search resumes behind the match, so matches do not overlap: AA in AAA gives
                // one sprite and a remaining A.
                from = at + word.word.size();
            }
            if (from < run.text.size()) {
                TextRun rest = run;
                rest.text = run.text.substr(from);
                out.push_back(std::move(rest));
            }
        }
        runs = std::move(out);
    }
}

}  // namespace arena
