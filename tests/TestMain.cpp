#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

// One main for the whole suite: log lines stay out of the test output unless
// ARENA_TEST_LOG=1 asks for them.
int main(int argc, char** argv) {
    const char* show = std::getenv("ARENA_TEST_LOG");
    arena::Log::SetQuiet(show == nullptr || show[0] != '1');
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
