/*
 * Logs the broken rule; without NDEBUG it also prints it to standard error, even when the log is
 * quiet, and aborts.
 */
#include "platform/core/ProgrammerError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace arena {

void ProgrammerError(std::string_view what) {
    Log::Line("PROGRAMMER ERROR " + std::string(what));
#ifndef NDEBUG
    std::fprintf(stderr, "PROGRAMMER ERROR %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
#endif
}

}  // namespace arena
