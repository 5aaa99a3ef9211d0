#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them, or each of them in turn.
#   scripts/fuzz.sh [target] [seconds]
#   target: save_reader (default), settings_store, i18n, arena_layout, font_atlas_cache, or all
# A crash, a sanitizer report or a broken check stops the run with a non-zero exit code and
# leaves the input that caused it in the current folder (crash-*).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-save_reader}"
seconds="${2:-60}"
all=(save_reader settings_store i18n arena_layout font_atlas_cache)
if [ "$target" = "all" ]; then
  targets=("${all[@]}")
else
  targets=("$target")
fi
"$root/scripts/setup.sh" --test
cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DARENA_TESTS=OFF -DARENA_FUZZ=ON
cmake --build "$root/build/fuzz" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  corpus="$root/build/fuzz/corpus_${t}"
  mkdir -p "$corpus"
  case "$t" in
    save_reader) cp -n "$root"/tests/fixtures/savedata/*.bin "$corpus"/ 2>/dev/null || true ;;
    arena_layout) cp -n "$root"/assets/arena/*.json "$corpus"/ 2>/dev/null || true ;;
    i18n) cp -n "$root"/assets/i18n/*.json "$corpus"/ 2>/dev/null || true ;;
  esac
  echo "fuzz: ${t} for ${seconds} s"
  "$root/build/fuzz/bin/fuzz_${t}" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
done
