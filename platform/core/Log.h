#pragma once

#include <string>
#include <string_view>

namespace arena {

// The debug log: plain lines without levels, to standard error and, once a
// file is set, appended to that file as well. Safe to call before any set-up.
class Log {
public:
    // Writes one line (a trailing newline is added).
    static void Line(std::string_view text);

    // Also appends every later line to this file; an empty path stops file output.
    static void SetFile(const std::string& path);

    // Stops writing to standard error (tests keep their output readable).
    static void SetQuiet(bool quiet);

    // The number of lines written so far; tests use it to check "logged once".
    static int LineCount();

    // The last line written, without its newline.
    static std::string LastLine();
};

}  // namespace arena
