// How long a player waits for the game: the real program beside this benchmark is started as a
// player starts it and timed until the main menu first reaches the screen. Target: 250 ms.
//
// - WindowFirstLaunch: a window of the whole screen (DISPLAY, an X server of 1080x1920), a fresh
//   data folder each run (the first launch: no profile, no settings, no caches).
// - WindowReturning: the same window on a data folder an earlier run has used (the usual start).
// - TourFirstPicture: the screenshot tour at 1080x1920 on the offscreen driver, until its first
//   picture (the menu under the privacy question) is written.
//
// The figure is the wall time from the fork to the program's own log line saying the menu was
// drawn (the window says so after the frame that carried the menu was presented). Beside it:
// the program's own count from its start, the CPU time of its main thread and of all its threads
// by then (the kernel's schedstat, so other programs' load shows in the wall time but not here),
// and the machine's load. Each case runs ARENA_BENCH_RUNS times (default 7); medians are
// reported. A run that never says the menu was drawn fails the benchmark (exit 1).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchRun.h"
#include "tests/support/TempDir.h"

namespace arena {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0.0;
    in >> load;
    return load;
}

// Nanoseconds a task has run on a CPU, from /proc/.../schedstat (its first field).
double CpuMs(const fs::path& schedstat) {
    std::ifstream in(schedstat);
    double ns = 0.0;
    in >> ns;
    return ns / 1e6;
}

double ProcessCpuMs(pid_t pid) {
    double total = 0.0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ec)) {
        total += CpuMs(task.path() / "schedstat");
    }
    return total;
}

struct Sample {
    bool ok = false;
    double wallMs = 0.0;     // fork to the line
    double programMs = 0.0;  // the number the program itself gives
    double mainCpuMs = 0.0;
    double allCpuMs = 0.0;
};

// The number before " ms after start" in the line.
double ProgramFigure(const std::string& line) {
    const size_t end = line.find(" ms after start");
    if (end == std::string::npos) {
        return 0.0;
    }
    size_t begin = end;
    while (begin > 0 && line[begin - 1] >= '0' && line[begin - 1] <= '9') {
        begin--;
    }
    return std::atof(line.substr(begin, end - begin).c_str());
}

pid_t Start(const std::vector<std::string>& args, const char* videoDriver, const fs::path& scratch, int out) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    // Sound on OpenAL's null device: a real-time device that hears nothing, as speakers would.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("TMPDIR", scratch.c_str(), 1);  // the tour's own scratch profile goes where we clean up
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        setenv("XDG_RUNTIME_DIR", "/tmp", 0);
    }
    if (dup2(out, 2) < 0 || dup2(out, 1) < 0) {
        _exit(126);
    }
    close(out);
    bench::ExecProgramBeside(args);
}

// Reads the program's log until a line holds marker; then times it. A program still running
// afterwards is stopped when stopAfter is set, else waited for. 60 s without the line fail.
Sample RunUntil(const std::vector<std::string>& args, const char* videoDriver, const std::string& marker,
                bool stopAfter, const fs::path& scratch) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const Clock::time_point started = Clock::now();
    const pid_t pid = Start(args, videoDriver, scratch, pipeEnds[1]);
    close(pipeEnds[1]);
    Sample sample;
    if (pid < 0) {
        close(pipeEnds[0]);
        return sample;
    }
    std::string pending;
    bool open = true;
    while (open && !sample.ok && Clock::now() - started < std::chrono::seconds(60)) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, 1000) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(pipeEnds[0], buffer, sizeof(buffer));
        if (n <= 0) {
            open = false;
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t eol = pending.find('\n'); eol != std::string::npos; eol = pending.find('\n')) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (!sample.ok && line.find(marker) != std::string::npos) {
                sample.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                sample.mainCpuMs = CpuMs(fs::path("/proc") / std::to_string(pid) / "task" / std::to_string(pid) /
                                         "schedstat");
                sample.allCpuMs = ProcessCpuMs(pid);
                sample.programMs = ProgramFigure(line);
                sample.ok = true;
            }
        }
    }
    if (stopAfter || !sample.ok) {
        kill(pid, SIGKILL);
    } else {
        // Let it finish its few frames and save, reading on so it never blocks on a full pipe.
        char buffer[4096];
        while (read(pipeEnds[0], buffer, sizeof(buffer)) > 0) {
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!stopAfter && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        sample.ok = false;
    }
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void Report(benchmark::State& state, const std::vector<Sample>& samples, const std::vector<double>& loads) {
    std::vector<double> wall, program, mainCpu, allCpu;
    for (const Sample& s : samples) {
        wall.push_back(s.wallMs);
        program.push_back(s.programMs);
        mainCpu.push_back(s.mainCpuMs);
        allCpu.push_back(s.allCpuMs);
    }
    state.counters["menu_ms"] = Median(wall);
    state.counters["min_ms"] = *std::min_element(wall.begin(), wall.end());
    state.counters["max_ms"] = *std::max_element(wall.begin(), wall.end());
    state.counters["program_ms"] = Median(program);
    state.counters["main_cpu_ms"] = Median(mainCpu);
    state.counters["all_cpu_ms"] = Median(allCpu);
    state.counters["load"] = Median(loads);
    state.counters["runs"] = static_cast<double>(samples.size());
}

// The menu in a full-screen window; each run plays three frames after it and quits as a player would.
void WindowCase(benchmark::State& state, bool returning) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: start an X server of 1080x1920 to time the window");
        return;
    }
    std::vector<Sample> samples;
    std::vector<double> loads;
    for (auto _ : state) {
        const test::TempDir kept;  // the returning player's folder, used by every run
        for (int run = 0; run < bench::Runs(7) + (returning ? 1 : 0); ++run) {
            const test::TempDir temp;
            const fs::path data = returning ? fs::path(kept.Path()) : fs::path(temp.Path()) / "data";
            loads.push_back(LoadAverage());
            const Sample sample =
                RunUntil({"--fullscreen", "--frames", "5", "--data-dir", data.string()}, "x11",
                         "Menu first drawn", false, temp.Path());
            if (!sample.ok) {
                bench::Fail(state, "the window never drew the menu, or the program failed (run " + std::to_string(run) + ")");
                return;
            }
            if (returning && run == 0) {
                continue;  // the first start made the folder; the player's next starts are timed
            }
            samples.push_back(sample);
        }
    }
    Report(state, samples, loads);
}

void BM_WindowFirstLaunch(benchmark::State& state) { WindowCase(state, false); }
void BM_WindowReturning(benchmark::State& state) { WindowCase(state, true); }

void BM_TourFirstPicture(benchmark::State& state) {
    std::vector<Sample> samples;
    std::vector<double> loads;
    for (auto _ : state) {
        for (int run = 0; run < bench::Runs(7); ++run) {
            const test::TempDir temp;
            loads.push_back(LoadAverage());
            const fs::path shots = fs::path(temp.Path()) / "shots";
            const Sample sample = RunUntil({"--screenshots", shots.string(), "--size", "1080x1920"}, "offscreen",
                                           "TOUR first picture", true, temp.Path());
            if (!sample.ok) {
                bench::Fail(state, "the tour wrote no first picture (run " + std::to_string(run) + ")");
                return;
            }
            samples.push_back(sample);
        }
    }
    Report(state, samples, loads);
}

BENCHMARK(BM_WindowFirstLaunch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowReturning)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TourFirstPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena

int main(int argc, char** argv) {
    return arena::bench::BenchMain(argc, argv);
}
