#!/usr/bin/env bash
# The libraries of the browser build, compiled for wasm from Debian's own sources:
# Bullet (from `apt-get source bullet`) and, with --tests, GoogleTest (from the
# googletest package's /usr/src copy). Each lands in build/web/deps/<name>-<version>,
# so a second build finds it there and a new package version builds afresh.
# Header-only libraries (GLM, nlohmann-json, stb) are used from the system's copies
# through a folder of links, so the wasm compiler never sees the rest of /usr/include.
# Prints the deps folder on its last line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web/deps"
jobs="$(nproc)"
tests=0
[ "${1:-}" = "--tests" ] && tests=1

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# emcc links need Debian's node modules (acorn and friends) on the module path.
export NODE_PATH=/usr/share/nodejs

# Source packages need a deb-src line for the mirror the binary packages come from.
ensure_deb_src() {
  if apt-get source --print-uris bullet >/dev/null 2>&1; then
    return
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$list" | sudo_if_needed tee /etc/apt/sources.list.d/arena-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | sudo_if_needed tee /etc/apt/sources.list.d/arena-deb-src.list >/dev/null
  fi
  sudo_if_needed apt-get update -qq
}

source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}

build_bullet() {
  ensure_deb_src
  local version
  version="$(source_version bullet)"
  local prefix="$deps/bullet-$version"
  if [ -f "$prefix/.built" ]; then
    echo "web-deps: Bullet $version (cached)" >&2
    ln -sfn "$prefix" "$deps/bullet"
    return
  fi
  echo "web-deps: building Bullet $version for wasm" >&2
  local work="$deps/src"
  rm -rf "$work/bullet" && mkdir -p "$work/bullet"
  (cd "$work/bullet" && apt-get source -qq --download-only "bullet=$version" >/dev/null &&
    dpkg-source -x --no-check ./*.dsc src >/dev/null)
  emcmake cmake -S "$work/bullet/src" -B "$work/bullet/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$work/bullet/build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics BulletSoftBody >/dev/null
  for lib in LinearMath BulletCollision BulletDynamics BulletSoftBody; do
    cmake --install "$work/bullet/build/src/$lib" >/dev/null
  done
  cp "$work/bullet/src/src/btBulletCollisionCommon.h" "$work/bullet/src/src/btBulletDynamicsCommon.h" \
    "$prefix/include/bullet/"
  rm -rf "$work/bullet"
  touch "$prefix/.built"
  ln -sfn "$prefix" "$deps/bullet"
}

build_gtest() {
  local version
  version="$(dpkg-query -W -f='${Version}' googletest)"
  local prefix="$deps/gtest-$version"
  if [ -f "$prefix/.built" ]; then
    echo "web-deps: GoogleTest $version (cached)" >&2
    ln -sfn "$prefix" "$deps/gtest"
    return
  fi
  echo "web-deps: building GoogleTest $version for wasm" >&2
  emcmake cmake -S /usr/src/googletest -B "$deps/src/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
  cmake --build "$deps/src/gtest-build" -j "$jobs" >/dev/null
  cmake --install "$deps/src/gtest-build" >/dev/null
  rm -rf "$deps/src/gtest-build"
  touch "$prefix/.built"
  ln -sfn "$prefix" "$deps/gtest"
}

link_headers() {
  mkdir -p "$deps/include"
  ln -sfn /usr/include/glm "$deps/include/glm"
  ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
  ln -sfn /usr/include/stb "$deps/include/stb"
  # emscripten's OpenAL implements the standard C API but ships neither OpenAL Soft's
  # extension names, which the game asks for (and does without when the browser lacks
  # them), nor the calling-convention macros those headers need: use Debian's headers.
  mkdir -p "$deps/include/AL"
  for header in al.h alc.h alext.h efx.h; do
    ln -sfn "/usr/include/AL/$header" "$deps/include/AL/$header"
  done
}

mkdir -p "$deps"
build_bullet
[ "$tests" -eq 1 ] && build_gtest
link_headers
echo "$deps"
