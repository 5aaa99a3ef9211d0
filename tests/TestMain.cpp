#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/ProfileSession.h"

// One main for the whole suite: log lines stay out of the test output unless
// ARENA_TEST_LOG=1 asks for them. The kill test starts this binary again as the
// game session it kills.
int main(int argc, char** argv) {
    const char* show = std::getenv("ARENA_TEST_LOG");
    arena::Log::SetQuiet(show == nullptr || show[0] != '1');
    if (argc == 3 && std::strcmp(argv[1], "--profile-session") == 0) {
        return arena::test::RunProfileSession(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
