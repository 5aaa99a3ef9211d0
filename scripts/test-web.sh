#!/usr/bin/env bash
# The browser build's tests (run by test.sh after the native suite, whose build/release/bin/arena
# they compare against): the wasm build of the suite under node, the same seeded matches in
# both builds, and the page in headless Chromium with touch. Prints how long each part took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
export NODE_PATH=/usr/share/nodejs  # emcc's own tools need Debian's node modules
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
started=$SECONDS
lap() { echo "test-web: $1 took $((SECONDS - started)) s"; started=$SECONDS; }

deps="$("$root/scripts/web-deps.sh" --tests | tail -n 1)"
emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF \
  -DARENA_WEB_DEPS="$deps" "${launcher[@]}" >/dev/null
cmake --build "$root/build/web" -j "$jobs" --target arena
lap "the browser build"

if [ "${ARENA_SKIP_WASM_SUITE:-0}" != "1" ]; then
  emcmake cmake -S "$root" -B "$root/build/web-tests" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=ON \
    -DARENA_BENCH=OFF -DARENA_WEB_DEPS="$deps" "${launcher[@]}" >/dev/null
  cmake --build "$root/build/web-tests" -j "$jobs" --target arena_tests
  lap "the wasm suite's build"
  echo "test-web: not built for wasm: the desktop front end's tests (an SDL2 window)"
  skips=""
  while IFS=$'\t' read -r name reason; do
    case "$name" in ''|'#'*) continue ;; esac
    echo "test-web: skipped in wasm: $name ($reason)"
    skips="$skips:$name"
  done < "$root/tests/web/wasm-skips.txt"
  # The rest print their own reason when they skip (no GL context, no loopback device, ...).
  (cd "$root/build/web-tests" && node --no-experimental-fetch bin/arena_tests.js --gtest_brief=1 "--gtest_filter=-${skips#:}")
  lap "the wasm suite under node"
fi

(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/same-matches.test.js" "$root/build/release/bin/arena" "$root/build/web/bin/arena.js"
lap "the native-against-wasm matches"
node "$root/tests/web/browser.test.js" "$root/build/web/bin"
lap "the browser test"
echo "test-web: all passed"
