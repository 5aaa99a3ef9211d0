#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

// One piece of a label: a stretch of text in one style, or an inline sprite.
struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;       // the characters (Kind::Text)
    int spriteIndex = -1;   // the sprite of the label's sprite sheet (Kind::Sprite)
    bool hasColor = false;  // a <color> tag applies; otherwise the label's colour
    glm::vec4 color{1.0f};
    bool bold = false;
    bool italic = false;
    float sizeScale = 1.0f;  // relative to the label's font size (<size=150%>)
    bool operator==(const TextRun& o) const = default;
};

// The inline markup of labels. Tags: <sprite=N>, <color=#RRGGBB[AA]> or a
// colour name ... </color>, <b> </b>, <i> </i>, <size=N%> </size>. A doubled
// "<<" is one literal "<". Anything else that starts with "<" (an unknown
// tag, a tag left open, a bad value) is literal text, so bad markup shows as
// typed instead of vanishing.
class TextMarkup {
public:
    // Splits text into runs; adjacent text of the same style is merged.
    static std::vector<TextRun> Parse(std::string_view text);
    // The runs of text shown with no markup at all.
    static std::vector<TextRun> Literal(std::string_view text);
    // Text that Parse shows exactly as given: every "<" doubled. Use it for
    // anything a player typed (names) before mixing it into markup.
    static std::string Escape(std::string_view text);
    // The visible characters of the runs, with each sprite as one U+FFFC.
    static std::string PlainText(const std::vector<TextRun>& runs);

    // A word a label draws as one of its sheet's pictures, wherever it stands in its text.
    struct SpriteWord {
        std::string word;
        int sprite = -1;
    };
    // Splits every text run at each occurrence of a word and puts that word's sprite in its
    // place, in the run's style. Words are tried in order; an empty word is skipped.
    static void ReplaceWords(std::vector<TextRun>& runs, const std::vector<SpriteWord>& words);
};

}  // namespace arena
