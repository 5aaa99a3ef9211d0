#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "platform/core/LogOnce.h"
#include "platform/core/Runtime.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

namespace arena {
namespace {

namespace fs = std::filesystem;

// A pipe with nobody reading it would hold the game at its first line forever (opening it for
// writing waits for a reader); a folder cannot take lines at all. Either is refused at once,
// said once, and the log goes on to standard error; a regular file then takes the lines again.
TEST(Log, ALogFileThatIsNotAFileIsRefusedAtOnce) {
    test::TempDir dir;
    const std::string path = dir.File("arena.log");
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        fs::remove_all(path);
        if (pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            fs::create_directories(path + "/inside");
        }
        const int before = Log::LineCount();
        Log::SetFile(path);
        EXPECT_EQ(Log::LineCount() - before, 1);
        EXPECT_EQ(Log::LastLine(), "LOG " + path + (pipe ? " is a pipe" : " is a folder") +
                                       ", not a file; the log goes to standard error only");
        Log::Line("after the refusal");
        EXPECT_EQ(pipe ? fs::is_fifo(path) : fs::is_directory(path), true);
    }
    fs::remove_all(path);
    Log::SetFile(path);
    Log::Line("into the file");
    Log::SetFile("");
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "into the file\n");
}

// "Once" is once per run: a second run hears about the same condition again, a run made inside
// another leaves the outer one's record alone, and two places never share a flag.
TEST(Log, ALineSaidOnceIsSaidOncePerRun) {
    static LogOnce place;
    static LogOnce other;
    const auto Says = [](LogOnce& once) {
        const int before = Log::LineCount();
        once.Line("the same condition again");
        return Log::LineCount() - before;
    };
    Runtime outer;
    EXPECT_EQ(Says(place), 1);
    EXPECT_EQ(Says(place), 0);
    EXPECT_EQ(Says(other), 1) << "another place has its own flag";
    {
        Runtime inner;
        EXPECT_EQ(Says(place), 1) << "a new run says it again";
        EXPECT_EQ(Says(place), 0);
    }
    EXPECT_EQ(Says(place), 0) << "the outer run had already said it";
}

// A said-once line comes in the middle of play (a body reported twice by the fall volume): its
// record must not take from the heap then.
TEST(Log, SayingOnceInPlayTakesNothingFromTheHeap) {
    Runtime run;
    static LogOnce place;
    test::AllocationCounter counter;
    EXPECT_TRUE(place.First());
    EXPECT_FALSE(place.First());
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace arena
