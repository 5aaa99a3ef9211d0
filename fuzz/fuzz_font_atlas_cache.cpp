// Feeds arbitrary bytes to the baked-font reader as a file of the right kind would reach it:
// its name, version, key and checksum made right, so the fuzzer works on the sizes, glyphs and
// texels behind them. The reader must never crash, and what it accepts must write back to a file
// that reads in as the same bake.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FontAtlasCache.h"

namespace {

constexpr uint64_t kKey = 0x5eed5eed5eed5eedull;

uint64_t Fnv1a(const uint8_t* bytes, size_t size) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (arena::Log::SetQuiet(true), true);
    (void)quiet;
    std::vector<uint8_t> bytes(data, data + size);
    const uint32_t version = 1;
    if (bytes.size() >= 8 + 4 + 8 + 8) {
        std::memcpy(bytes.data(), "ARENAFNT", 8);
        std::memcpy(bytes.data() + 8, &version, 4);
        std::memcpy(bytes.data() + 12, &kKey, 8);
        const uint64_t sum = Fnv1a(bytes.data(), bytes.size() - 8);
        std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    }
    arena::FontAtlasCache::Baked baked;
    std::string reason;
    if (!arena::FontAtlasCache::Parse(bytes, kKey, 2032, 1024, baked, reason)) {
        if (reason.empty()) {
            __builtin_trap();  // a refusal always says why
        }
        return 0;
    }
    if (baked.coverage.size() != static_cast<size_t>(baked.width) * static_cast<size_t>(baked.height)) {
        __builtin_trap();
    }
    arena::FontAtlasCache::Baked again;
    if (!arena::FontAtlasCache::Parse(arena::FontAtlasCache::Serialize(kKey, baked), kKey, 2032, 1024, again,
                                      reason) ||
        again.coverage != baked.coverage || again.glyphs.size() != baked.glyphs.size()) {
        __builtin_trap();
    }
    return 0;
}
