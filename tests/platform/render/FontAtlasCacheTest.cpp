/*
 * Checks that a baked font atlas comes back unchanged from its cache file, and that a file which
 * is foreign, damaged or too wide is refused. The first test works on a small hand-made bake and
 * calls the cache directly, spoiling the written bytes one case at a time. The second goes through
 * Font with an installed typeface and compares each load with a bake that never touched a cache.
 * Both keep their files in a temporary folder.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/FontAtlasCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace arena {
namespace {

using Bytes = std::vector<char>;

// A bake small enough to check by hand. Its two glyphs share their metrics and split the picture
// between them, so only the texture coordinates tell one from the other.
FontAtlasCache::Baked SmallBake() {
    FontAtlasCache::Baked baked;
    baked.width = 8;
    baked.height = 4;
    baked.ascent = 50.0f;
    baked.descent = -12.5f;
    baked.lineGap = 3.0f;
    // One value a pixel: 8 x 4 needs 32 of them, and the largest, 31 * 8 = 248, still fits a byte.
    for (uint8_t i = 0; i < 32; ++i) {
        baked.coverage.push_back(static_cast<uint8_t>(i * 8));
    }
    Glyph a;
    a.advance = 30.0f;
    a.min = {1.0f, -2.0f};
    a.max = {28.0f, 40.0f};
    a.uvMin = {0.0f, 0.0f};
    a.uvMax = {0.5f, 1.0f};
    baked.glyphs['A'] = a;
    Glyph e = a;
    e.uvMin = {0.5f, 0.0f};
    e.uvMax = {1.0f, 1.0f};
    baked.glyphs[0xE9] = e;
    return baked;
}

// A file that cannot be opened reads as no bytes, not as an error.
Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a shorter spoiled file keeps no tail of the one before it. The stream is a
// temporary and closes at the end of the statement, so the bytes are on file before the next read.
// It makes no folder; that must exist already.
void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<long>(bytes.size()));
}

TEST(FontAtlasCache, ReadsBackWhatItWroteAndRefusesEveryOtherFile) {
    test::TempDir dir;
    const std::string path = dir.File("cache/font-atlas.bin");  // the folder is made by the write
    const uint64_t key = FontAtlasCache::Key({1, 2, 3}, {64, 2032});
    ASSERT_TRUE(FontAtlasCache::Write(path, key, SmallBake()));

    FontAtlasCache::Baked back;
    std::string reason;
    ASSERT_TRUE(FontAtlasCache::Read(path, key, 2032, 1024, back, reason)) << reason;
    EXPECT_EQ(back.coverage, SmallBake().coverage);
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.descent, -12.5f);
    ASSERT_EQ(back.glyphs.size(), 2u);
    EXPECT_EQ(back.glyphs[0xE9].uvMin, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(back.glyphs['A'].max, glm::vec2(28.0f, 40.0f));

    const Bytes good = Read(path);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        uint64_t key;
        int maxWidth;
        const char* reason;  // a part of the reason given
    };
    // One byte of the font differs, 4 for 3, which must be enough to give another key.
    const uint64_t otherKey = FontAtlasCache::Key({1, 2, 4}, {64, 2032});
    // The last case leaves both bytes and key intact and lowers the width limit to 4, under the
    // stored 8, so only the check of the sizes can refuse it.
    const Case cases[] = {
        {"another font", [](Bytes&) {}, otherKey, 2032, "another font"},
        {"a flipped coverage byte", [](Bytes& b) { b[b.size() - 20] ^= 0x40; }, key, 2032, "damaged"},
        {"cut short", [](Bytes& b) { b.erase(b.end() - 9, b.end()); }, key, 2032, "damaged"},
        {"a text file", [](Bytes& b) { b = Bytes(40, 'x'); }, key, 2032, "no font atlas"},
        {"empty", [](Bytes& b) { b.clear(); }, key, 2032, "no font atlas"},
        {"wider than the atlas may be", [](Bytes&) {}, key, 4, "does not add up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy, so the damage of one does not carry over into the next.
        Bytes bytes = good;
        c.spoil(bytes);
        Write(path, bytes);
        FontAtlasCache::Baked refused = SmallBake();
        // A width that neither the file nor SmallBake holds, so a read that fills the output
        // before refusing shows up.
        refused.width = 99;
        EXPECT_FALSE(FontAtlasCache::Read(path, c.key, c.maxWidth, 1024, refused, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(refused.width, 99) << "a refused file leaves the output alone";
    }
    EXPECT_FALSE(FontAtlasCache::Read(dir.File("none.bin"), key, 2032, 1024, back, reason));
    // The last refusal left its text in reason, so this holds only if Read clears it when the file
    // is missing.
    EXPECT_TRUE(reason.empty()) << "no cache yet is no fault: " << reason;
}

const char* const kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The ASSERTs in here end only this helper; the calling test goes on after a failure.
void ExpectSameBake(const Font& a, const Font& b) {
    EXPECT_EQ(a.Atlas().Width(), b.Atlas().Width());
    EXPECT_EQ(a.Atlas().Height(), b.Atlas().Height());
    EXPECT_TRUE(a.Atlas().Bytes() == b.Atlas().Bytes());
    EXPECT_EQ(a.Ascent(), b.Ascent());
    EXPECT_EQ(a.LineGap(), b.LineGap());
    for (uint32_t codepoint : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0xE9}, uint32_t{0x20AC}}) {
        Glyph ga, gb;
        ASSERT_TRUE(a.Find(codepoint, ga));
        ASSERT_TRUE(b.Find(codepoint, gb));
        EXPECT_EQ(ga.advance, gb.advance);
        EXPECT_EQ(ga.min, gb.min);
        EXPECT_EQ(ga.uvMax, gb.uvMax);
    }
    EXPECT_EQ(a.Kerning('A', 'V'), b.Kerning('A', 'V'));
}

// A start that finds the bake cached draws the same letters as one that baked them; a damaged
// cache is said once, baked anew and written back whole.
TEST(FontAtlasCache, AFontReadBackFromItsCacheIsTheBakedOne) {
    if (!std::filesystem::exists(kSystemFont)) {
        GTEST_SKIP() << "fonts-comfortaa is not installed";
    }
    test::TempDir dir;
    const std::string cache = dir.File("cache/font-atlas.bin");
    Font baked;
    ASSERT_TRUE(baked.LoadTrueType(kSystemFont, 64.0f));
    Font first;
    ASSERT_TRUE(first.LoadTrueType(kSystemFont, 64.0f, cache));
    ASSERT_TRUE(std::filesystem::exists(cache));
    Font cached;
    ASSERT_TRUE(cached.LoadTrueType(kSystemFont, 64.0f, cache));
    ExpectSameBake(baked, cached);

    // One flipped bit in the middle of the file is all the damage.
    Bytes bytes = Read(cache);
    bytes[bytes.size() / 2] ^= 0x01;
    Write(cache, bytes);
    test::LogCapture log;
    Font rebaked;
    ASSERT_TRUE(rebaked.LoadTrueType(kSystemFont, 64.0f, cache));
    ExpectSameBake(baked, rebaked);
    EXPECT_EQ(log.Matching("baking it anew").size(), 1u);
    Font again;
    ASSERT_TRUE(again.LoadTrueType(kSystemFont, 64.0f, cache));
    // The count covers both loads since the capture began. Still one means the second load found
    // nothing to complain of.
    EXPECT_EQ(log.Matching("baking it anew").size(), 1u) << "the cache was written back whole";
    ExpectSameBake(baked, again);
}

}  // namespace
}  // namespace arena
