#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Font.h"

namespace arena {

// A baked font kept on disk between runs: reading it back takes a fraction of the bake. The file
// names what it was baked from (a key over the font file's bytes and the bake's settings) and
// carries a checksum; a file of another key, a damaged or a truncated one is refused with a
// reason, never used.
class FontAtlasCache {
public:
    struct Baked {
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::vector<uint8_t> coverage;  // width x height, one byte a texel, rows top first
        int width = 0;
        int height = 0;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineGap = 0.0f;
    };

    // The key of a bake: the font file's bytes and every setting that changes the result.
    static uint64_t Key(const std::vector<unsigned char>& fontFile, const std::vector<int>& settings);
    // Reads the cache at path; false with a reason for the log when it is missing (reason empty),
    // of another key, or damaged. maxWidth and maxHeight bound the atlas it may hold.
    static bool Read(const std::string& path, uint64_t key, int maxWidth, int maxHeight, Baked& out,
                     std::string& reason);
    // Writes it atomically (its folder made when missing); false (logged) when it cannot.
    static bool Write(const std::string& path, uint64_t key, const Baked& baked);

    // The file's bytes, and their reading (what Read does once the file is read).
    static std::vector<uint8_t> Serialize(uint64_t key, const Baked& baked);
    static bool Parse(const std::vector<uint8_t>& bytes, uint64_t key, int maxWidth, int maxHeight, Baked& out,
                      std::string& reason);
};

}  // namespace arena
