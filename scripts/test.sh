#!/usr/bin/env bash
# Set-up, release build and every test; a short run of each fuzz target (built with clang);
# then the same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/setup.sh" --test

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=ON
cmake --build "$root/build/release" -j "$jobs"
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs" --timeout 600
"$root/scripts/test-web.sh"

# The fuzz targets are built with clang on every run, so a warning only clang raises cannot
# slip in unnoticed, and each runs for a few seconds from its corpus.
if [ "${ARENA_SKIP_FUZZ:-0}" != "1" ]; then
  "$root/scripts/fuzz.sh" all "${ARENA_FUZZ_SECONDS:-5}"
fi

if [ "${ARENA_SKIP_SANITIZERS:-0}" != "1" ]; then
  # -O1 without debug info keeps this second build quick on small machines;
  # the sanitizers' reports still name the functions.
  cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1" \
    -DARENA_TESTS=ON -DARENA_BENCH=OFF -DARENA_SANITIZE=ON
  cmake --build "$root/build/asan" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" --timeout 900
fi
echo "test: all suites passed"
