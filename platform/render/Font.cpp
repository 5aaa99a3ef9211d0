/*
 * Turns a TrueType file, or stb's built-in block letters, into one coverage atlas and a table of
 * glyph boxes looked up by code point. LoadTrueType reads and checks the file, asks FontAtlasCache
 * for a finished bake under a key of the font's bytes and the settings, and runs Bake when there
 * is none. It fills the members only after the last step that can fail, so a failed load leaves
 * the font as it was. Default tries the candidate files in order and ends with LoadBuiltIn.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/render/FontAtlasCache.h"

// File-local stb implementations (see Screenshot.cpp for why).
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#include <stb_easy_font.h>

namespace arena {
namespace {

// The glyphs go into the UI's shared 2048-texel atlas beside its pictures (which keeps 8 texels
// round each of them): the font is a little narrower than the atlas.
constexpr int kAtlasWidth = 2032;
// The room offered to the packer; Bake then cuts the atlas down to the rows it used.
constexpr int kAtlasHeight = 1024;
constexpr float kBakeSize = 64.0f;
// Clear texels between glyphs. Small labels are drawn from the atlas's third mipmap, whose texels
// average 8x8 blocks; with 16 between two glyphs neither reaches into the other's quad.
constexpr int kGlyphPadding = 16;
// Glyphs are rasterised at twice the size each way, so a glyph covers about two texels for each
// bake pixel of its quad.
constexpr int kOversampling = 2;
// Part of a cached bake's key: raise it when the bake changes in a way its settings do not show.
constexpr int kBakeVersion = 1;

// Latin-1 covers the game's languages; the extra ranges are typographic punctuation and the euro sign.
struct Range {
    int first;
    int count;
};
// Each pair is a first code point and a count: {32, 95} ends at 126, and {0x2010, 0x17} ends at
// 0x2026.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x17}, {0x20AC, 1}, {0xFFFC, 1}};

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Every setting that changes a bake, for its cache key.
std::vector<int> BakeSettings(float pixelHeight) {
    // The key takes whole numbers, so the height goes in as 64ths of a pixel: 64.0 becomes 4096,
    // and 64.5 becomes 4128.
    std::vector<int> settings = {kBakeVersion, static_cast<int>(std::lround(pixelHeight * 64.0f)), kAtlasWidth,
                                 kAtlasHeight, kGlyphPadding, kOversampling};
    for (const Range& range : kRanges) {
        settings.push_back(range.first);
        settings.push_back(range.count);
    }
    return settings;
}

// Packs the font's characters into one coverage atlas.
bool Bake(const stbtt_fontinfo& info, const unsigned char* file, float pixelHeight, FontAtlasCache::Baked& out) {
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);
    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, coverage.data(), kAtlasWidth, kAtlasHeight, 0, kGlyphPadding, nullptr) == 0) {
        return false;
    }
    // Has to come before the first PackFontRange, which sizes its rectangles by it.
    stbtt_PackSetOversampling(&pack, kOversampling, kOversampling);
    std::unordered_map<uint32_t, Glyph> glyphs;
    int usedHeight = 0;
    for (const Range& range : kRanges) {
        // Starts as zeros, so a character the packer could not place keeps an empty box and no
        // advance, and the test below drops it.
        std::vector<stbtt_packedchar> packed(static_cast<size_t>(range.count));
        if (stbtt_PackFontRange(&pack, file, 0, pixelHeight, range.first, range.count, packed.data()) == 0) {
            Log::Line("Font: the atlas has no room for every character from U+" + std::to_string(range.first) +
                      "; the missing ones show as '?'");
        }
        for (int i = 0; i < range.count; ++i) {
            const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
            // Both halves are needed: a blank such as the space may have no box, yet it has to
            // stay in the table for its advance.
            if (p.x1 <= p.x0 && p.xadvance <= 0.0f) {
                continue;  // not in the font
            }
            Glyph g;
            g.advance = p.xadvance;
            // stb measures y downwards from the baseline and Glyph upwards, so the two ends swap
            // and change sign: yoff -40 and yoff2 2 give min.y -2 and max.y 40.
            g.min = glm::vec2(p.xoff, -p.yoff2);
            g.max = glm::vec2(p.xoff2, -p.yoff);
            g.uvMin = glm::vec2(p.x0, p.y0);  // texels until the atlas height is known
            g.uvMax = glm::vec2(p.x1, p.y1);
            usedHeight = std::max(usedHeight, static_cast<int>(p.y1));
            glyphs[static_cast<uint32_t>(range.first + i)] = g;
        }
    }
    stbtt_PackEnd(&pack);
    // This scale makes ascent minus descent equal pixelHeight; it turns the font's own units into
    // bake pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.ascent = static_cast<float>(ascent) * scale;
    out.descent = static_cast<float>(descent) * scale;
    out.lineGap = static_cast<float>(gap) * scale;
    // Only the rows in use, with the padding below the last of them.
    const int height = std::min(kAtlasHeight, usedHeight + kGlyphPadding);
    const glm::vec2 texels(static_cast<float>(kAtlasWidth), static_cast<float>(height));
    // Dividing by the cut height, not kAtlasHeight, keeps the coordinates right for the smaller
    // atlas: row 250 of 500 becomes 0.5.
    for (auto& [codepoint, g] : glyphs) {
        g.uvMin /= texels;
        g.uvMax /= texels;
    }
    out.width = kAtlasWidth;
    out.height = height;
    // Rows lie top down at a fixed width, so shortening the buffer drops only the unused rows at
    // the bottom.
    coverage.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height));
    out.coverage = std::move(coverage);
    out.glyphs = std::move(glyphs);
    return true;
}

}  // namespace

// info points into the bytes of file, so the two live together, and file must not change or
// reallocate after stbtt_InitFont.
struct Font::TrueType {
    std::vector<unsigned char> file;
    stbtt_fontinfo info;
    float scale = 1.0f;
};

// Defined here, where TrueType is complete: the unique_ptr in the header cannot destroy it
// otherwise.
Font::Font() = default;
Font::~Font() = default;

std::string& Font::CacheFile() {
    static std::string file;
    return file;
}

void Font::SetCacheFile(const std::string& path) { CacheFile() = path; }

// Applies the same tests as LoadTrueType up to the bake, in the same file order, so that both
// settle on the same font.
const std::string& Font::DefaultSource() {
    static const std::string source = [] {
        for (const char* path : kFontFiles) {
            std::error_code ec;
            std::vector<uint8_t> bytes;
            stbtt_fontinfo info;
            if (std::filesystem::is_regular_file(path, ec) && RegularFile::Read(path, bytes).Ok() && !bytes.empty() &&
                stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) != 0) {
                return std::string(path);
            }
        }
        return std::string("built-in");
    }();
    return source;
}

Font& Font::Default() {
    // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
    static Font* font = [] {
        auto* made = new Font();
        for (const char* path : kFontFiles) {
            std::error_code ec;
            // Testing for the file first passes over fonts that are not installed without
            // LoadTrueType logging each one.
            if (std::filesystem::is_regular_file(path, ec) && made->LoadTrueType(path, kBakeSize, CacheFile())) {
                Log::Line(std::string("Font: ") + path);
                return made;
            }
        }
        Log::Line("Font: no TrueType font found (fonts-comfortaa is not installed); using the built-in block font");
        made->LoadBuiltIn();
        return made;
    }();
    return *font;
}

bool Font::LoadTrueType(const std::string& path, float pixelHeight, const std::string& cacheFile) {
    std::vector<uint8_t> bytes;
    const RegularFile::Result read = RegularFile::Read(path, bytes);
    if (!read.Ok()) {
        Log::Line("Font: " + path + " " + read.reason);
        return false;
    }
    auto tt = std::make_unique<TrueType>();
    tt->file.assign(bytes.begin(), bytes.end());
    if (tt->file.empty() || stbtt_InitFont(&tt->info, tt->file.data(), stbtt_GetFontOffsetForIndex(tt->file.data(), 0)) == 0) {
        Log::Line("Font: " + path + " is not a TrueType font");
        return false;
    }
    const uint64_t key = FontAtlasCache::Key(tt->file, BakeSettings(pixelHeight));
    FontAtlasCache::Baked baked;
    std::string reason;
    const bool cached = !cacheFile.empty() && FontAtlasCache::Read(cacheFile, key, kAtlasWidth, kAtlasHeight, baked, reason);
    // Read leaves the reason empty when the cache file does not exist yet, so a first run bakes
    // without this message.
    if (!reason.empty()) {
        Log::Line("Font: the baked atlas " + cacheFile + " " + reason + "; baking it anew");
    }
    if (!cached) {
        if (!Bake(tt->info, tt->file.data(), pixelHeight, baked)) {
            return false;
        }
        if (!cacheFile.empty()) {
            // The result is not needed: this load already has its atlas, and without a written
            // cache the next run bakes again.
            FontAtlasCache::Write(cacheFile, key, baked);
        }
    }
    // The cache does not hold this scale; Kerning needs it to bring the font's units to the size
    // of the baked glyphs.
    tt->scale = stbtt_ScaleForPixelHeight(&tt->info, pixelHeight);
    ascent_ = baked.ascent;
    descent_ = baked.descent;
    lineGap_ = baked.lineGap;
    atlasWidth_ = baked.width;
    atlasHeight_ = baked.height;
    coverage_ = std::move(baked.coverage);
    glyphs_ = std::move(baked.glyphs);
    // Moving the pointer leaves the struct where it is, so info still points at the right bytes.
    trueType_ = std::move(tt);
    bakeSize_ = pixelHeight;
    builtIn_ = false;
    source_ = path;
    return true;
}

void Font::LoadBuiltIn() {
    // stb_easy_font draws each character as quads on a 7-unit grid; we scale the quads into atlas cells.
    constexpr int kScale = 6;
    // A cell is 72 texels, so 14 fit across 1024. 'A' (65) is index 33: column 5, row 2, hence
    // cellX 360 and cellY 144.
    constexpr int kCell = 12 * kScale;
    constexpr int kColumns = 1024 / kCell;
    atlasWidth_ = atlasHeight_ = 1024;
    coverage_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    glyphs_.clear();
    // A quad takes 16 floats, so this holds 250 of them, for one character at a time.
    std::vector<float> quads(4000);
    for (int c = 32; c < 127; ++c) {
        char text[2] = {static_cast<char>(c), '\0'};
        const int count = stb_easy_font_print(0.0f, 0.0f, text, nullptr, quads.data(), static_cast<int>(quads.size() * sizeof(float)));
        const int cellX = ((c - 32) % kColumns) * kCell;
        const int cellY = ((c - 32) / kColumns) * kCell;
        for (int q = 0; q < count; ++q) {
            // Each vertex is x, y, z, colour (4 floats); corners 0 and 2 span the quad.
            const float* v = &quads[static_cast<size_t>(q) * 16];
            // A vertex is four floats long, so corner 2 begins at v[8].
            const int x0 = cellX + static_cast<int>(v[0] * kScale), y0 = cellY + static_cast<int>(v[1] * kScale);
            const int x1 = cellX + static_cast<int>(v[8] * kScale), y1 = cellY + static_cast<int>(v[9] * kScale);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    if (x >= 0 && y >= 0 && x < atlasWidth_ && y < atlasHeight_) {
                        coverage_[static_cast<size_t>(y) * static_cast<size_t>(atlasWidth_) + static_cast<size_t>(x)] = 255;
                    }
                }
            }
        }
        Glyph g;
        g.advance = static_cast<float>(stb_easy_font_width(text) * kScale);
        // The block font's rows 0..7 sit above the baseline, 7..10 below it.
        g.min = glm::vec2(0.0f, -3.0f * kScale);
        // The quad is 72 by 60, the same as the texels picked by the coordinates below (10 rows of
        // 6), so the letters keep their proportions.
        g.max = glm::vec2(static_cast<float>(kCell), 7.0f * kScale);
        g.uvMin = glm::vec2(static_cast<float>(cellX), static_cast<float>(cellY)) / 1024.0f;
        g.uvMax = glm::vec2(static_cast<float>(cellX + kCell), static_cast<float>(cellY + 10 * kScale)) / 1024.0f;
        glyphs_[static_cast<uint32_t>(c)] = g;
    }
    // Without a TrueType font Kerning returns 0, which suits the block letters after an earlier
    // LoadTrueType as well.
    trueType_.reset();
    bakeSize_ = 10.0f * kScale;
    ascent_ = 8.0f * kScale;
    descent_ = -3.0f * kScale;
    lineGap_ = 1.0f * kScale;
    builtIn_ = true;
    source_ = "built-in";
}

Bitmap Font::Atlas() const {
    // Clear texels are white too, so filtering at a glyph's edge blends only the alpha and brings
    // in no dark fringe.
    Bitmap atlas(atlasWidth_, atlasHeight_, glm::u8vec4(255, 255, 255, 0));
    for (size_t i = 0; i < coverage_.size(); ++i) {
        atlas.Bytes()[i * 4 + 3] = coverage_[i];
    }
    return atlas;
}

bool Font::Find(uint32_t codepoint, Glyph& out) const {
    auto found = glyphs_.find(codepoint);
    if (found == glyphs_.end()) {
        found = glyphs_.find('?');
    }
    // Reached with nothing found only when '?' is missing as well; out is then left untouched.
    if (found == glyphs_.end()) {
        return false;
    }
    out = found->second;
    return true;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (trueType_ == nullptr) {
        return 0.0f;
    }
    // stb gives the kerning in font units, often negative to draw a pair together.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&trueType_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           trueType_->scale;
}

}  // namespace arena
