#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace arena::test {

// Runs slip, which breaks a rule of the code itself. Debug and sanitizer builds must stop in it
// with a line holding what (a plain text, no pattern signs); a release build must log that line
// once and carry on. Returns whether slip ran in this process (release), so the caller can
// check the fallback it left behind.
template <class Slip>
bool ExpectProgrammerError(Slip slip, const std::string& what) {
#ifdef NDEBUG
    LogCapture log;
    slip();
    int said = 0;
    for (const std::string& line : log.Matching(what)) {
        said += line.find("PROGRAMMER ERROR ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(said, 1) << what;
    return true;
#else
    EXPECT_DEATH(slip(), what);
    return false;
#endif
}

}  // namespace arena::test
