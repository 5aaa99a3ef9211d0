#include "platform/core/LogOnce.h"

#include "platform/core/Log.h"

namespace arena {

void LogOnce::Line(const char* line) {
    if (First()) {
        Log::Line(line);
    }
}

void LogOnce::Line(const std::string& line) {
    if (First()) {
        Log::Line(line);
    }
}

}  // namespace arena
