#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextMarkup.h"

namespace arena {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. With richText set, inline markup (TextMarkup) is parsed into
// runs; with it clear, the text shows exactly as stored. Inline sprites come
// from spriteSheet. The runs are parsed again only when the text changes.
class Text : public Graphic {
public:
    static constexpr size_t kReservedChars = 64;
    float fontSize = 48.0f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wordWrap = true;
    std::string font;                     // the font's name; empty is the default font
    std::string spriteSheet = "default";  // the sheet of <sprite=N>
    // Words of the text drawn as pictures of spriteSheet (rich text only); the text keeps them.
    std::vector<TextMarkup::SpriteWord> spriteWords;
    // A line wider than the rectangle (with word wrap off) ends in "…" where it would leave it.
    bool ellipsis = false;
    // A line wider than the rectangle draws the whole label smaller, just enough to fit.
    bool shrinkToFit = false;
    // A drop shadow drawn under the glyphs (not under inline sprites) when its alpha is above 0;
    // the offset is in canvas units, and the shadow fades with the label.
    glm::vec4 shadowColor{0.0f};
    glm::vec2 shadowOffset{0.0f, -5.0f};
    // An outline round the glyphs (not round inline sprites) when its alpha and width are above 0,
    // so the label reads on any background; the width is in canvas units.
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.0f;

    // Labels let touches through to what they sit on unless asked to take them.
    // Room for a label's longest text from the start: a score or a row that grows a digit
    // in the middle of a match must not allocate then.
    Text() {
        raycastTarget = false;
        text_.reserve(kReservedChars);
    }

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    void SetRichText(bool rich);
    // Sets the words drawn as pictures (see spriteWords) and parses the text again.
    void SetSpriteWords(std::vector<TextMarkup::SpriteWord> words);
    // The text split into runs (one plain run when richText is clear).
    const std::vector<TextRun>& Runs() const;
    // The visible characters (sprites as U+FFFC).
    std::string PlainText() const { return TextMarkup::PlainText(Runs()); }

    // Makes a player's text safe to put into markup (see TextMarkup::Escape).
    static std::string EscapeMarkup(std::string_view text) { return TextMarkup::Escape(text); }

private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable bool runsDirty_ = true;
    mutable bool parsedRich_ = true;
};

}  // namespace arena
