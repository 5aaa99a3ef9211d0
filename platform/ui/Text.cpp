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

const std::vector<TextRun>& Text::Runs() const {
    // richText is a public field, so a change made without SetRichText is caught here.
    if (runsDirty_ || parsedRich_ != richText) {
        runs_ = richText ? TextMarkup::Parse(text_) : TextMarkup::Literal(text_);
        parsedRich_ = richText;
        runsDirty_ = false;
    }
    return runs_;
}

}  // namespace arena
