#!/usr/bin/env bash
# Set-up, release build and start of the game. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF
cmake --build "$root/build/release" -j "$(nproc)"
exec "$root/build/release/bin/arena" "$@"
