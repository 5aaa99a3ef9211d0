#!/usr/bin/env bash
# Installs whatever a fresh Debian 12 machine lacks to build, run and test the game.
# Safe to run again: it only asks apt for packages that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libbullet-dev libopenal-dev libstb-dev zlib1g-dev libglm-dev nlohmann-json3-dev
  fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev
)
# The browser build: emscripten, Debian's sources of its libraries (dpkg-dev), node to run
# it headless; its tests also drive Chromium (through playwright-core, from npm).
web_packages=(emscripten dpkg-dev nodejs)
case "${1:-}" in
  --test) packages+=(clang "${web_packages[@]}" chromium) ;;
  --web) packages+=("${web_packages[@]}") ;;
esac
if [ "${1:-}" = "--test" ] && ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
