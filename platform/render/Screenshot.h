#pragma once

#include <string>

#include "platform/render/Bitmap.h"

namespace arena {

// Pictures to and from PNG files (screenshots for people and tests to look at).
class Screenshot {
public:
    // Writes the image as a PNG; false with a log line when the file cannot be written.
    static bool WritePng(const std::string& path, const Bitmap& image);
    // Reads a PNG (any channel count, returned as RGBA); false with a log line when unreadable.
    static bool ReadPng(const std::string& path, Bitmap& out);
};

}  // namespace arena
