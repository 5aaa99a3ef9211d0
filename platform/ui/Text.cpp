/*
 * Keeps a label's text and splits it into runs lazily: the setters only mark the cached runs
 * stale, and Runs() rebuilds them on the next read.
 */
#include "platform/ui/Text.h"

namespace arena {

void Text::SetText(std::string_view text) {
    if (text == text_) {
        return;
    }
    text_.assign(text);
    runsDirty_ = true;
}

void Text::SetRichText(bool rich) {
    if (rich != richText) {
        richText = rich;
        runsDirty_ = true;
    }
}

void Text::SetSpriteWords(std::vector<TextMarkup::SpriteWord> words) {
    spriteWords = std::move(words);
    runsDirty_ = true;
}

const std::vector<TextRun>& Text::Runs() const {
    // richText is a public field, so a change made without SetRichText is caught here.
    if (runsDirty_ || parsedRich_ != richText) {
        runs_ = richText ? TextMarkup::Parse(text_) : TextMarkup::Literal(text_);
        if (richText) {
            // Words are matched within one run, so a word whose letters fall in differently styled
            // runs is not replaced.
            TextMarkup::ReplaceWords(runs_, spriteWords);
        }
        parsedRich_ = richText;
        runsDirty_ = false;
    }
    return runs_;
}

}  // namespace arena
