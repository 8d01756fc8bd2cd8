#!/usr/bin/env bash
# Builds the project: `build.sh windows-x86_64` (the program the other scripts run), `build.sh fuzz`,
# `build.sh windows-i686`, `build.sh native`, `build.sh native-sanitize` (the unit tests only),
# `build.sh native-release` (the benchmarks and command-line tools optimised, for bench.sh),
# `build.sh native-tsan` (the Wii remote driver's tests under ThreadSanitizer), or several at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

configure_args() {
  case "$1" in
    native) echo "-DCMAKE_BUILD_TYPE=Debug" ;;
    native-release) echo "-DCMAKE_BUILD_TYPE=Release" ;;
    native-sanitize) echo "-DCMAKE_BUILD_TYPE=Debug -DNIMBET_SANITIZE=ON" ;;
    native-tsan) echo "-DCMAKE_BUILD_TYPE=Debug -DNIMBET_THREAD_SANITIZE=ON" ;;
    fuzz) echo "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBET_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang" ;;
    windows-x86_64) echo "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-x86_64-w64-mingw32.cmake" ;;
    windows-i686) echo "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-i686-w64-mingw32.cmake" ;;
    *) echo "build.sh: unknown build '$1'" >&2; exit 2 ;;
  esac
}

build_targets() {
  case "$1" in
    native-tsan) echo "--target wiimote_driver_tests" ;;
    # test.sh runs only the unit tests there; the debug tree builds the tools the other tests use.
    native-sanitize) echo "--target nimbet_unit_tests" ;;
    # The unit tests run in the debug and sanitizer trees; optimised, they only cost build time.
    native-release) echo "--target curve_bench scene_load_bench skinning_bench import_bench nimbet-scene nimbet-import make_character make-test-model" ;;
  esac
}

# ccache, when installed, keeps compiled objects outside the clone ($CCACHE_DIR, by default in
# ~/.cache), so a second build of the same sources, in this clone or a fresh one, compiles only
# what changed. Paths below the clone are hashed relative to it, which makes clones share hits.
launcher_args() {
  command -v ccache >/dev/null || return 0
  echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
}
# The unit tests' precompiled header is cached too when ccache may ignore its time stamps.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

for build in "${@:-windows-x86_64}"; do
  args=$(configure_args "$build")
  args="$args $(launcher_args)"
  dir="$root/build/$build"
  # A configure that fails (a compiler not installed yet) leaves a cache with empty compiler
  # flags that the next configure would keep, building without optimisation: start it afresh.
  # shellcheck disable=SC2086
  if [ ! -f "$dir/build.ninja" ]; then
    rm -rf "$dir"
    cmake -S "$root" -B "$dir" -G Ninja $args >/dev/null
  fi
  # shellcheck disable=SC2046
  cmake --build "$dir" $(build_targets "$build")
done
