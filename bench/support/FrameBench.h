#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchRun.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"

// What the frame benchmarks share: timing, medians, the check that the frame measured is the
// one the benchmark names (a wrong frame fails the program) and the picture written beside the
// figures, so a reader can see what was measured.
namespace arena::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? T{} : values[values.size() / 2];
}

// Renders the frame once more and writes it to $ARENA_BENCH_PNG, or else to fallback in the
// working folder; the row's label names the file.
inline void WritePicture(benchmark::State& state, RenderSystem& render, int width, int height,
                         const char* fallback) {
    const char* png = std::getenv("ARENA_BENCH_PNG");
    const std::string path = png != nullptr ? png : fallback;
    Bitmap picture;
    if (render.RenderToImage(width, height, picture) && Screenshot::WritePng(path, picture)) {
        state.SetLabel("picture: " + path);
    }
}

}  // namespace arena::bench
