/*
 * Stores a baked font atlas as one block of bytes and reads it back only if every check passes.
 * Serialize writes a header, the glyph records, the coverage and a checksum over all of these;
 * Parse takes the same fields in the same order, so the two have to change together, along with
 * the size constants and kVersion. Numbers are copied in the machine's own byte order. Read and
 * Write add the file handling around them.
 */
#include "platform/render/FontAtlasCache.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/RegularFile.h"
#include "platform/storage/SafeFile.h"

namespace arena {
namespace {

constexpr char kMagic[8] = {'A', 'R', 'E', 'N', 'A', 'F', 'N', 'T'};
constexpr uint32_t kVersion = 1;
// Magic, version, key, width, height, three metrics and the glyph count: 44 bytes in all.
constexpr size_t kHeaderBytes = 8 + 4 + 8 + 4 + 4 + 3 * 4 + 4;
// The code point, then nine floats: the advance and four corners of two each.
constexpr size_t kGlyphBytes = 4 + 9 * 4;
constexpr size_t kChecksumBytes = 8;
// Latin-1 and the punctuation the font bakes come to some 240 glyphs; a count far beyond is damage.
constexpr uint32_t kMaxGlyphs = 4096;

// Passing an earlier result as hash carries on from it, which is how Key covers two buffers with
// one number.
uint64_t Fnv1a(const uint8_t* bytes, size_t size, uint64_t hash = 1469598103934665603ull) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void PutBytes(const void* bytes, size_t size) {
        const size_t at = out_.size();
        out_.resize(at + size);
        // An empty vector's data() may be null, which memcpy must not be given even for no bytes.
        if (size > 0) {
            std::memcpy(out_.data() + at, bytes, size);
        }
    }
    // The type decides how many bytes go into the file, so callers cast sizes to uint32_t first.
    template <class T>
    void Put(const T& value) {
        PutBytes(&value, sizeof(T));
    }
    void Put(const glm::vec2& v) {
        Put(v.x);
        Put(v.y);
    }

private:
    std::vector<uint8_t>& out_;
};

// Get checks no bounds; Parse has to prove the length before it reads.
class Reader {
public:
    Reader(const std::vector<uint8_t>& in, size_t at) : in_(in), at_(at) {}
    template <class T>
    T Get() {
        T value{};
        // Copied rather than cast because fields are not aligned: the 8-byte key sits at offset
        // 12.
        std::memcpy(&value, in_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    glm::vec2 GetVec2() {
        const float x = Get<float>();
        const float y = Get<float>();
        return {x, y};
    }
    size_t At() const { return at_; }

private:
    const std::vector<uint8_t>& in_;
    size_t at_;
};

bool Finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A NaN fails each of these comparisons, so it is refused without a separate test.
bool InAtlas(const glm::vec2& uv) { return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f; }

}  // namespace

uint64_t FontAtlasCache::Key(const std::vector<unsigned char>& fontFile, const std::vector<int>& settings) {
    uint64_t hash = Fnv1a(fontFile.data(), fontFile.size());
    // The settings count by position as well as value, so reordering them also makes older caches
    // miss.
    return Fnv1a(reinterpret_cast<const uint8_t*>(settings.data()), settings.size() * sizeof(int), hash);
}

bool FontAtlasCache::Read(const std::string& path, uint64_t key, int maxWidth, int maxHeight, Baked& out,
                          std::string& reason) {
    reason.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // The reason stays empty here, which tells the caller that there is simply no cache yet.
        return false;
    }
    std::vector<uint8_t> bytes;
    const RegularFile::Result read = RegularFile::Read(path, bytes);
    if (!read.Ok()) {
        reason = read.reason;
        return false;
    }
    return Parse(bytes, key, maxWidth, maxHeight, out, reason);
}

bool FontAtlasCache::Parse(const std::vector<uint8_t>& bytes, uint64_t key, int maxWidth, int maxHeight, Baked& out,
                           std::string& reason) {
    reason.clear();
    // At least 52 bytes (44 and 8) are required first, so the header reads below stay inside the
    // buffer.
    if (bytes.size() < kHeaderBytes + kChecksumBytes || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        reason = "is no font atlas of ours";
        return false;
    }
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - kChecksumBytes, kChecksumBytes);
    if (stored != Fnv1a(bytes.data(), bytes.size() - kChecksumBytes)) {
        reason = "is damaged (its checksum does not match)";
        return false;
    }
    Reader in(bytes, sizeof(kMagic));
    if (in.Get<uint32_t>() != kVersion) {
        reason = "was written by another version of the game";
        return false;
    }
    if (in.Get<uint64_t>() != key) {
        reason = "was baked from another font or with other settings";
        return false;
    }
    Baked baked;
    // A stored value too large for int turns negative here and falls to the test for <= 0.
    baked.width = static_cast<int>(in.Get<uint32_t>());
    baked.height = static_cast<int>(in.Get<uint32_t>());
    baked.ascent = in.Get<float>();
    baked.descent = in.Get<float>();
    baked.lineGap = in.Get<float>();
    const uint32_t count = in.Get<uint32_t>();
    const size_t texels = static_cast<size_t>(baked.width) * static_cast<size_t>(baked.height);
    // The limits come before the sum, so texels is used only once both sides are in range. The
    // length has to match exactly: 240 glyphs and 2032x500 texels need 52 + 9600 + 1016000 =
    // 1025652 bytes.
    if (baked.width <= 0 || baked.height <= 0 || baked.width > maxWidth || baked.height > maxHeight ||
        count > kMaxGlyphs || bytes.size() != kHeaderBytes + count * kGlyphBytes + texels + kChecksumBytes ||
        !std::isfinite(baked.ascent) || !std::isfinite(baked.descent) || !std::isfinite(baked.lineGap)) {
        reason = "has a size that does not add up";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t codepoint = in.Get<uint32_t>();
        Glyph g;
        g.advance = in.Get<float>();
        g.min = in.GetVec2();
        g.max = in.GetVec2();
        g.uvMin = in.GetVec2();
        g.uvMax = in.GetVec2();
        if (!std::isfinite(g.advance) || !Finite(g.min) || !Finite(g.max) || !InAtlas(g.uvMin) || !InAtlas(g.uvMax)) {
            reason = "has a glyph outside its atlas";
            return false;
        }
        baked.glyphs[codepoint] = g;
    }
    // The reader now stands just past the last glyph, where the coverage begins; the exact length
    // check leaves only the checksum after it.
    baked.coverage.assign(bytes.begin() + static_cast<long>(in.At()), bytes.begin() + static_cast<long>(in.At() + texels));
    // out is filled only here, so a refused file leaves it untouched.
    out = std::move(baked);
    return true;
}

bool FontAtlasCache::Write(const std::string& path, uint64_t key, const Baked& baked) {
    const std::vector<uint8_t> bytes = Serialize(key, baked);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and there is no folder to create.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    return SafeFile::WriteAtomic(path, bytes);
}

std::vector<uint8_t> FontAtlasCache::Serialize(uint64_t key, const Baked& baked) {
    std::vector<uint8_t> bytes;
    // Reserves the exact final size, so the appends never reallocate.
    bytes.reserve(kHeaderBytes + baked.glyphs.size() * kGlyphBytes + baked.coverage.size() + kChecksumBytes);
    Writer out(bytes);
    out.PutBytes(kMagic, sizeof(kMagic));
    out.Put(kVersion);
    out.Put(key);
    out.Put(static_cast<uint32_t>(baked.width));
    out.Put(static_cast<uint32_t>(baked.height));
    out.Put(baked.ascent);
    out.Put(baked.descent);
    out.Put(baked.lineGap);
    out.Put(static_cast<uint32_t>(baked.glyphs.size()));
    // The map has no fixed order, so the same bake may give different bytes; Parse accepts the
    // records in any order.
    for (const auto& [codepoint, g] : baked.glyphs) {
        out.Put(codepoint);
        out.Put(g.advance);
        out.Put(g.min);
        out.Put(g.max);
        out.Put(g.uvMin);
        out.Put(g.uvMax);
    }
    out.PutBytes(baked.coverage.data(), baked.coverage.size());
    // The hash is computed before Put appends it, so it covers everything but itself, just as
    // Parse checks it.
    out.Put(Fnv1a(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace arena
