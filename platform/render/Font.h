#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"

namespace arena {

// One character of a baked font, in pixels of the bake size, y up from the baseline.
struct Glyph {
    float advance = 0.0f;
    glm::vec2 min{0.0f};  // lower-left corner relative to the pen on the baseline
    glm::vec2 max{0.0f};  // upper-right corner
    glm::vec2 uvMin{0.0f};  // atlas coordinates of the upper-left corner (v grows downwards)
    glm::vec2 uvMax{0.0f};  // and of the lower-right corner
};

// A TrueType font baked once into an atlas of coverage, one byte a pixel
// (Latin-1 and common punctuation). When no font file can be read, a built-in
// block font stands in, so labels always show something.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The game's font: the first readable of the system's Comfortaa Bold, a few
    // common fallbacks, then the built-in block font. Loaded on first use, logged once.
    static Font& Default();
    // The file Default() loads (or "built-in"), found without baking: for naming the font in
    // a run that may never draw text. Looked for once.
    static const std::string& DefaultSource();
    // Where Default() keeps its baked atlas between runs (empty: nowhere, it bakes every run).
    // Set it before the first Default().
    static void SetCacheFile(const std::string& path);
    // Bakes the TrueType file at that pixel height, or reads the bake back from cacheFile when
    // that holds one of this font and these settings (else bakes and writes it there); false
    // (logged) when the font is unreadable. A bad cache is logged and baked anew.
    bool LoadTrueType(const std::string& path, float pixelHeight, const std::string& cacheFile = "");
    // Builds the built-in block font.
    void LoadBuiltIn();

    // The glyph of a code point (a missing one gives the glyph of '?'); false only for an empty font.
    bool Find(uint32_t codepoint, Glyph& out) const;
    // Extra advance between two code points (kerning), in bake pixels.
    float Kerning(uint32_t left, uint32_t right) const;
    float BakeSize() const { return bakeSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineGap() const { return lineGap_; }
    // The atlas as a picture: white, its alpha the coverage (made on each call; the font keeps
    // only the coverage, a quarter of the picture's bytes).
    Bitmap Atlas() const;
    // The coverage itself, a byte a texel, AtlasWidth() x AtlasHeight(), rows top down.
    const std::vector<uint8_t>& Coverage() const { return coverage_; }
    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    bool BuiltIn() const { return builtIn_; }
    const std::string& Source() const { return source_; }

private:
    struct TrueType;

    static std::string& CacheFile();

    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> coverage_;  // atlasWidth_ x atlasHeight_, rows top down
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::unique_ptr<TrueType> trueType_;
    float bakeSize_ = 0.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    bool builtIn_ = false;
    std::string source_;
};

}  // namespace arena
