#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMarkup.h"

namespace arena {

class Font;

// One quad of laid-out text, in the label's local space (y up).
struct LaidGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // atlas corner at min.x, max.y (v grows downwards); sprites use 0..1
    glm::vec2 uvMax{1.0f};
    glm::vec4 color{1.0f};
    int sprite = -1;        // index in the label's sprite sheet; -1 for a character
    bool italic = false;
};

// Places a label's runs in its rectangle: word wrap, explicit line breaks,
// per-run sizes and colours, inline sprites, the nine alignments. Text that
// does not fit keeps flowing below (labels overflow vertically); a line that
// is too wide runs past the rectangle unless it is shortened with an ellipsis.
class TextLayout {
public:
    struct Settings {
        float fontSize = 48.0f;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wordWrap = true;
        Rect rect;                    // the label's rectangle in local space
        glm::vec4 color{1.0f};        // the label's colour (a run's own colour takes its alpha from this)
        std::string spriteSheet = "default";
        bool ellipsis = false;  // a line wider than rect ends in "…" where it would leave it
        bool shrinkToFit = false;  // a line wider than rect makes the whole text smaller until it fits
    };

    // Lays the runs out into out (cleared first); returns the size the text takes.
    static glm::vec2 Lay(const std::vector<TextRun>& runs, const Font& font, const Settings& settings,
                         std::vector<LaidGlyph>& out);
    // Decodes UTF-8; malformed bytes become U+FFFD.
    static void Decode(std::string_view text, std::vector<uint32_t>& out);
};

}  // namespace arena
