#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestPaths.h"

extern char** environ;

// A wasm build cannot start processes: the tests that run the arena program skip there, saying so
// (the native suite runs them; the browser build's own matches are checked against it).
#if defined(__EMSCRIPTEN__)
#define ARENA_SKIP_WITHOUT_PROCESSES() \
    GTEST_SKIP() << "the wasm build cannot start processes; the arena program is tested natively"
#else
#define ARENA_SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#endif

namespace arena::test {

struct ProgramResult {
    int exitCode = -1;
    std::string out;  // standard output
};

// Starts the built arena program with these arguments (no shell involved), standard output
// to outFile and standard error to errFile, with extraEnv ("NAME=value") added to the
// environment. Returns the process id, or -1 when it could not start.
inline pid_t StartArena(const std::vector<std::string>& args, const std::string& outFile,
                        const std::string& errFile = "/dev/null",
                        const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> argv{test::BinDir() + "/arena"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    std::vector<char*> rawEnv;
    for (auto& e : env) {
        rawEnv.push_back(e.data());
    }
    for (char** e = environ; *e != nullptr; ++e) {
        rawEnv.push_back(*e);  // a name given in extraEnv comes first, so it wins
    }
    rawEnv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), rawEnv.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a program started by StartArena; collects its exit code (128 + the signal when a
// signal ended it) and the standard output it wrote to outFile.
inline ProgramResult FinishArena(pid_t pid, const std::string& outFile) {
    ProgramResult result;
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::ifstream in(outFile);
    result.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

// Runs the built arena program to its end (StartArena, then FinishArena).
inline ProgramResult RunArena(const std::vector<std::string>& args, const std::string& outFile,
                              const std::string& errFile = "/dev/null") {
    return FinishArena(StartArena(args, outFile, errFile), outFile);
}

}  // namespace arena::test
