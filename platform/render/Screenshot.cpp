#include "platform/render/Screenshot.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <zlib.h>

namespace {

// stb's own deflate, trying every row filter, took about 290 ms for a 1080x1920 picture (the
// screenshot tour's first picture waited on it, and a tour spent 6 s of its CPU in it); zlib
// on unfiltered rows takes about a sixth of that for files about a tenth larger. The pixels
// are the same either way.
constexpr int kZlibLevel = 5;

unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));  // stb frees it with free()
    if (out == nullptr || compress2(out, &size, data, static_cast<uLong>(length), kZlibLevel) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#endif

// The stb implementations live here, file-local, so other parts of the engine
// can use the same headers without clashing symbols.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace arena {
namespace {

#if !defined(__EMSCRIPTEN__)
// Rows as they are: zlib finds their runs itself (set once, before any picture is written).
[[maybe_unused]] const bool kRowsUnfiltered = (stbi_write_force_png_filter = 0, true);
#endif

}  // namespace

bool Screenshot::WritePng(const std::string& path, const Bitmap& image) {
    if (image.Empty()) {
        Log::Line("Screenshot: nothing to write to " + path + " (empty picture)");
        return false;
    }
    const int ok = stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Bytes().data(),
                                  image.Width() * 4);
    if (ok == 0) {
        Log::Line("Screenshot: could not write " + path);
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::string& path, Bitmap& out) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        Log::Line("Screenshot: could not read " + path + ": " + stbi_failure_reason());
        return false;
    }
    out = Bitmap(width, height);
    std::memcpy(out.Bytes().data(), data, out.Bytes().size());
    stbi_image_free(data);
    return true;
}

}  // namespace arena
