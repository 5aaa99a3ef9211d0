#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
#   scripts/fuzz.sh [target] [seconds]     target: save_reader (default), settings_store, i18n, arena_layout
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-save_reader}"
seconds="${2:-60}"
"$root/scripts/setup.sh" --test
cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DARENA_TESTS=OFF -DARENA_FUZZ=ON
cmake --build "$root/build/fuzz" -j "$(nproc)" --target "fuzz_${target}"
corpus="$root/build/fuzz/corpus_${target}"
mkdir -p "$corpus"
case "$target" in
  save_reader) cp -n "$root"/tests/fixtures/savedata/*.bin "$corpus"/ 2>/dev/null || true ;;
  arena_layout) cp -n "$root"/assets/arena/*.json "$corpus"/ 2>/dev/null || true ;;
  i18n) cp -n "$root"/assets/i18n/*.json "$corpus"/ 2>/dev/null || true ;;
esac
"$root/build/fuzz/bin/fuzz_${target}" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
