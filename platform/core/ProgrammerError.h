#pragma once

#include <string_view>

namespace arena {

// A broken rule of the code itself, never of outside input (files, settings,
// touches keep their log line and fallback). Debug and sanitizer builds stop
// at once with the line, so the fault is found where it happens; a release
// build logs it and the caller carries on with its fallback.
void ProgrammerError(std::string_view what);

}  // namespace arena
