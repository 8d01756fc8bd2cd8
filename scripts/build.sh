#!/usr/bin/env bash
# Builds the project: `build.sh windows-x86_64` (the program the other scripts run), `build.sh fuzz`,
# `build.sh windows-i686`, `build.sh native`, `build.sh native-sanitize`, `build.sh native-release`
# (the benchmarks and command-line tools optimised, where some warnings show only at -O3),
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
    # The unit tests run in the debug and sanitizer trees; optimised, they only cost build time.
    native-release) echo "--target curve_bench scene_load_bench skinning_bench import_bench nimbet-scene nimbet-import make_character make-test-model" ;;
  esac
}

for build in "${@:-windows-x86_64}"; do
  args=$(configure_args "$build")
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
