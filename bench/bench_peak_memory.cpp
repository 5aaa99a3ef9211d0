// Peak resident memory of the real program at phone resolution (1080 x 1920), as a player runs
// it: the screenshot tour (offscreen GL context, every screen and a match), and, when a display
// is given (DISPLAY), a window of the whole screen playing an autopiloted match. The program
// beside this benchmark is started in a scratch data folder and its peak RSS (the kernel's
// high-water mark, as wait4 reports it) is the figure; each scene runs ARENA_BENCH_RUNS times
// (default 3) and the median is reported. Sound goes to OpenAL's null device, a real-time
// device that hears nothing, so the music plays as it would on speakers (ALSOFT_DRIVERS is
// left alone when set). Target: under 150 MB. A run that fails or writes no pictures fails the
// benchmark.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchRun.h"
#include "tests/support/TempDir.h"

namespace arena {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    bool ok = false;
    double peakMb = 0.0;
};

// Runs the program with the given arguments and video driver; its output goes to log.
Outcome RunProgram(const std::vector<std::string>& args, const char* videoDriver,
                   const fs::path& log) {
    const pid_t pid = fork();
    if (pid < 0) {
        return {};
    }
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
            setenv("XDG_RUNTIME_DIR", "/tmp", 0);
        }
        if (freopen(log.c_str(), "w", stdout) == nullptr || dup2(fileno(stdout), 2) < 0) {
            _exit(126);
        }
        bench::ExecProgramBeside(args);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return {};
    }
    Outcome out;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return out;
}

std::size_t Pictures(const fs::path& folder) {
    std::error_code ec;
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        n += entry.path().extension() == ".png" ? 1 : 0;
    }
    return n;
}

void Report(benchmark::State& state, std::vector<double> peaks) {
    std::sort(peaks.begin(), peaks.end());
    state.counters["peak_rss_mb"] = peaks[peaks.size() / 2];
    state.counters["min_mb"] = peaks.front();
    state.counters["max_mb"] = peaks.back();
    state.counters["runs"] = static_cast<double>(peaks.size());
}

void BM_TourPeakRss(benchmark::State& state) {
    std::vector<double> peaks;
    for (auto _ : state) {
        for (int run = 0; run < bench::Runs(3); ++run) {
            const test::TempDir temp;
            const fs::path folder = temp.Path();
            const fs::path shots = folder / "shots";
            const Outcome out = RunProgram({"--screenshots", shots.string(), "--size", "1080x1920",
                                            "--data-dir", (folder / "data").string()},
                                           "offscreen", folder / "log.txt");
            if (!out.ok || Pictures(shots) == 0) {
                bench::Fail(state, "the tour failed or wrote no pictures (run " + std::to_string(run) +
                                ")");
                return;
            }
            peaks.push_back(out.peakMb);
        }
    }
    Report(state, peaks);
}

void BM_WindowPeakRss(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: start an X server of 1080x1920 to measure the window");
        return;
    }
    std::vector<double> peaks;
    for (auto _ : state) {
        for (int run = 0; run < bench::Runs(3); ++run) {
            const test::TempDir temp;
            const fs::path folder = temp.Path();
            // 20 s of autopiloted play: the menu, the privacy question and into a match.
            const Outcome out =
                RunProgram({"--fullscreen", "--autoplay", "--seed", "7", "--frames", "1200",
                            "--data-dir", (folder / "data").string()},
                           "x11", folder / "log.txt");
            if (!out.ok) {
                bench::Fail(state, "the window run failed (run " + std::to_string(run) + ")");
                return;
            }
            peaks.push_back(out.peakMb);
        }
    }
    Report(state, peaks);
}

BENCHMARK(BM_TourPeakRss)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowPeakRss)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace arena

int main(int argc, char** argv) {
    return arena::bench::BenchMain(argc, argv);
}
