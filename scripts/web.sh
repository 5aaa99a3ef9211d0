#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the WebAssembly version into
# build/web/bin (index.html, arena.js, arena.wasm, arena.data) and serves it on this
# machine and the local network, printing the addresses to open (a phone on the same
# network plays at the second one).
#   ./scripts/web.sh                 build and serve on port 8080 (--port N for another)
#   ./scripts/web.sh --build-only    build only
# The same arena.js plays headless matches under node:
#   node --no-experimental-fetch build/web/bin/arena.js --headless --autoplay --report json
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="$2"; shift ;;
    *) echo "web.sh: unknown option $1 (--build-only, --port N)" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" --web
deps="$("$root/scripts/web-deps.sh" | tail -n 1)"
export NODE_PATH=/usr/share/nodejs  # emcc's own tools need Debian's node modules
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF \
  -DARENA_WEB_DEPS="$deps" "${launcher[@]}" >/dev/null
cmake --build "$root/build/web" -j "$(nproc)" --target arena
echo "web: built $root/build/web/bin (index.html, arena.js, arena.wasm, arena.data)"
[ "$build_only" -eq 1 ] && exit 0
exec node "$root/scripts/web-serve.js" "$root/build/web/bin" "$port"
