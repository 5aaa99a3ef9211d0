/*
 * Turns styled text runs into positioned quads in several passes over one flat list of items.
 * Collect makes an item with an advance for each character or sprite, BreakLines splits the list
 * into index ranges, Shorten may cut a range and insert an ellipsis, and Lay then walks the ranges
 * to place quads. Lines hold indices into the items, so whatever inserts an item must also shift
 * the ranges after it. Newlines and spaces stay in the list as items but yield no quad.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/Font.h"
#include "platform/render/SpriteLibrary.h"

namespace arena {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

struct Item {
    uint32_t codepoint = 0;
    float size = 0.0f;
    float advance = 0.0f;
    glm::vec4 color{1.0f};
    int sprite = -1;
    bool italic = false;
};

struct Line {
    size_t begin;
    size_t end;
    float width;
};

bool IsSpace(const Item& item) { return item.sprite < 0 && (item.codepoint == ' ' || item.codepoint == 0xA0); }

void Collect(const std::vector<TextRun>& runs, const Font& font, const TextLayout::Settings& s, std::vector<Item>& items) {
    std::vector<uint32_t> codepoints;
    const float bake = std::max(font.BakeSize(), 1.0f);
    for (const TextRun& run : runs) {
        const float size = s.fontSize * run.sizeScale;
        glm::vec4 color = s.color;
        if (run.hasColor) {
            // A run's own colour still fades with the label: run alpha 0.5 under label alpha 0.5
            // gives 0.25.
            color = glm::vec4(glm::vec3(run.color), run.color.a * s.color.a);
        }
        if (run.kind == TextRun::Kind::Sprite) {
            Item item;
            item.sprite = run.spriteIndex;
            item.size = size;
            item.advance = size * SpriteLibrary::Aspect(s.spriteSheet, run.spriteIndex);
            // A sprite without a run colour keeps its own colours and takes just the label's
            // alpha.
            item.color = run.hasColor ? color : glm::vec4(1.0f, 1.0f, 1.0f, s.color.a);
            items.push_back(item);
            continue;
        }
        TextLayout::Decode(run.text, codepoints);
        for (size_t i = 0; i < codepoints.size(); ++i) {
            Item item;
            item.codepoint = codepoints[i];
            item.size = size;
            item.color = color;
            item.italic = run.italic;
            Glyph glyph;
            if (item.codepoint != '\n' && font.Find(item.codepoint, glyph)) {
                item.advance = glyph.advance * size / bake;
                // Kerning with the next character is folded into this advance, so line widths
                // include it. It is looked up within one run, so pairs across a run boundary get
                // none.
                if (i + 1 < codepoints.size()) {
                    item.advance += font.Kerning(item.codepoint, codepoints[i + 1]) * size / bake;
                }
            }
            items.push_back(item);
        }
    }
}

void BreakLines(const std::vector<Item>& items, const TextLayout::Settings& s, std::vector<Line>& lines) {
    size_t begin = 0;
    float width = 0.0f;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.sprite < 0 && item.codepoint == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (IsSpace(item)) {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += item.advance;
        // The 0.01 tolerance keeps rounding from breaking a line that just fits, as after
        // shrinking. A line's first item stays even when it is too wide, since breaking before it
        // would leave an empty line.
        if (!s.wordWrap || width <= s.rect.width + 0.01f || i == begin || IsSpace(item)) {
            continue;
        }
        // Break at the last space and drop it. With ten-unit characters and a width of 100, "aaaa
        // bbbbbb" reaches 110 at the last b: the first line keeps 40, and 110 - (40 + 10) = 60
        // carries over.
        if (lastSpace != SIZE_MAX && lastSpace > begin) {
            lines.push_back({begin, lastSpace, widthAtSpace});
            width -= widthAtSpace + items[lastSpace].advance;
            begin = lastSpace + 1;
        } else {
            // With no usable space the word itself is split, and the current item opens the next
            // line.
            lines.push_back({begin, i, width - item.advance});
            width = item.advance;
            begin = i;
        }
        lastSpace = SIZE_MAX;
    }
    // The last line is added even when it is empty, so empty text still has one line and a final
    // newline adds a blank one.
    lines.push_back({begin, items.size(), width});
    // Trailing spaces take no room when lines are aligned.
    for (Line& line : lines) {
        while (line.end > line.begin && IsSpace(items[line.end - 1])) {
            line.width -= items[line.end - 1].advance;
            line.end--;
        }
    }
}

// Cuts each line wider than the rectangle so that it ends in an ellipsis inside it; the cut
// characters stay in items but belong to no line.
void Shorten(std::vector<Item>& items, std::vector<Line>& lines, const Font& font, const TextLayout::Settings& s) {
    constexpr uint32_t kEllipsis = 0x2026;
    Glyph glyph;
    const bool hasGlyph = font.Find(kEllipsis, glyph);
    const float bake = std::max(font.BakeSize(), 1.0f);
    for (size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        if (!hasGlyph || line.width <= s.rect.width + 0.01f || line.end == line.begin) {
            continue;
        }
        // The mark copies the last item to get its size and slant; its colour comes later from the
        // last character that survives the cut.
        Item mark = items[line.end - 1];
        mark.codepoint = kEllipsis;
        mark.sprite = -1;
        mark.advance = glyph.advance * mark.size / bake;
        // Drops items until the mark fits, and spaces before it too. With width 100, ten-unit
        // characters, a line of 110 and a mark of 12, three go: 80 + 12 = 92.
        while (line.end > line.begin && (line.width + mark.advance > s.rect.width + 0.01f || IsSpace(items[line.end - 1]))) {
            line.width -= items[line.end - 1].advance;
            line.end--;
        }
        if (line.end > line.begin) {
            mark.color = items[line.end - 1].color;
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(line.end), mark);
        line.end++;
        line.width += mark.advance;
        // The inserted mark moved the later items up by one, so the later lines must follow or
        // they would show the wrong characters.
        for (size_t later = l + 1; later < lines.size(); ++later) {
            lines[later].begin++;
            lines[later].end++;
        }
    }
}

// The largest item sets the line's height; an empty line falls back to the label's size, so blank
// lines keep their room.
float LineSize(const std::vector<Item>& items, const Line& line, float fallback) {
    float size = 0.0f;
    for (size_t i = line.begin; i < line.end; ++i) {
        size = std::max(size, items[i].size);
    }
    return size > 0.0f ? size : fallback;
}

}  // namespace

void TextLayout::Decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            i++;
            continue;
        }
        // The lead byte's high bits tell how many bytes follow, and the mask below keeps its
        // payload. E2 82 AC has two: 0x2, then 0x82, then 0x20AC.
        const size_t extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
        bool ok = extra > 0 && i + extra < text.size();
        uint32_t cp = b & (0x3Fu >> extra);
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        out.push_back(ok ? cp : kReplacement);
        // A malformed sequence advances by one byte, so decoding picks up again at the very next
        // byte.
        i += ok ? extra + 1 : 1;
    }
}

glm::vec2 TextLayout::Lay(const std::vector<TextRun>& runs, const Font& font, const Settings& s,
                          std::vector<LaidGlyph>& out) {
    out.clear();
    std::vector<Item> items;
    Collect(runs, font, s, items);
    std::vector<Line> lines;
    BreakLines(items, s, lines);
    if (s.shrinkToFit) {
        float widest = 0.0f;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        // A font size of 40 with a widest line of 200 in a width of 150 becomes 30. A rectangle
        // without width is left alone, as it would give size zero.
        if (widest > s.rect.width + 0.01f && s.rect.width > 0.0f) {
            // Every size scales alike, so the widest line comes out as wide as the rectangle.
            Settings smaller = s;
            smaller.fontSize = s.fontSize * s.rect.width / widest;
            items.clear();
            lines.clear();
            Collect(runs, font, smaller, items);
            BreakLines(items, smaller, lines);
        }
    }
    if (s.ellipsis) {
        Shorten(items, lines, font, s);
    }
    const float bake = std::max(font.BakeSize(), 1.0f);
    const float lineFactor = (font.Ascent() - font.Descent() + font.LineGap()) / bake;
    float total = 0.0f;
    float widest = 0.0f;
    for (const Line& line : lines) {
        total += LineSize(items, line, s.fontSize) * lineFactor;
        widest = std::max(widest, line.width);
    }
    const int anchor = static_cast<int>(s.alignment);
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    float top = s.rect.YMax();
    if (row == 1) {
        // Centres the block: a height of 100 and a total of 60 put the top at y + 80 and the
        // bottom at y + 20.
        top = s.rect.y + (s.rect.height + total) * 0.5f;
    } else if (row == 2) {
        top = s.rect.y + total;
    }
    for (const Line& line : lines) {
        const float size = LineSize(items, line, s.fontSize);
        const float baseline = top - font.Ascent() / bake * size;
        float x = s.rect.x;
        if (column == 1) {
            x = s.rect.x + (s.rect.width - line.width) * 0.5f;
        } else if (column == 2) {
            x = s.rect.XMax() - line.width;
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            LaidGlyph laid;
            laid.color = item.color;
            laid.italic = item.italic;
            if (item.sprite >= 0) {
                laid.sprite = item.sprite;
                // Sprites have no baseline of their own, so a fifth of their height hangs below
                // the text's.
                laid.min = glm::vec2(x, baseline - item.size * 0.2f);
                laid.max = glm::vec2(x + item.advance, baseline + item.size * 0.8f);
                out.push_back(laid);
            } else if (!IsSpace(item)) {
                Glyph glyph;
                // Glyphs without width yield no quad, but x still moves on by their advance below.
                if (font.Find(item.codepoint, glyph) && glyph.max.x > glyph.min.x) {
                    const float k = item.size / bake;
                    laid.min = glm::vec2(x, baseline) + glyph.min * k;
                    laid.max = glm::vec2(x, baseline) + glyph.max * k;
                    laid.uvMin = glyph.uvMin;
                    laid.uvMax = glyph.uvMax;
                    out.push_back(laid);
                }
            }
            x += item.advance;
        }
        top -= size * lineFactor;
    }
    return glm::vec2(widest, total);
}

}  // namespace arena
