#include "platform/render/Screenshot.h"

#include <cstring>

#include "platform/core/Log.h"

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
