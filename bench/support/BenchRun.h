#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

// What every benchmark program shares: the failure its exit code reports, the game program
// beside it, and how many runs a figure is the median of.
namespace arena::bench {

// Set when a run measured the wrong thing or failed: BenchMain then returns 1.
inline bool& Failed() {
    static bool failed = false;
    return failed;
}

// Fails the run and puts the reason on the benchmark's row.
inline void Fail(benchmark::State& state, const std::string& why) {
    Failed() = true;
    state.SkipWithError(why.c_str());
}

// The game program built beside this benchmark.
inline std::filesystem::path ProgramBeside() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "arena";
}

// In a forked child: becomes the game program beside this benchmark with args (exit 127 when
// it cannot be started).
[[noreturn]] inline void ExecProgramBeside(const std::vector<std::string>& args) {
    const std::string program = ProgramBeside().string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Runs per figure: $ARENA_BENCH_RUNS, else fallback, kept within 1 to 50.
inline int Runs(int fallback) {
    const char* text = std::getenv("ARENA_BENCH_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : fallback;
    return std::clamp(runs, 1, 50);
}

// The benchmarks' main: runs what was registered; exit code 1 when a run failed.
inline int BenchMain(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Failed() ? 1 : 0;
}

}  // namespace arena::bench
