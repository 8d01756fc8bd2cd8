#!/usr/bin/env bash
# Installs everything the project needs on a Debian 12 machine: compilers for the native and the
# two Windows builds, Wine, Xvfb and the tools the end-to-end tests drive it with, the test
# libraries, and expat cross-built for both MinGW targets into a prefix outside the repo.
# Idempotent: when everything is present it only checks, which takes a second or two.
set -euo pipefail

deps_prefix="${NIMBET_DEPS:-/opt/nimbet-deps}"
expat_version="2.5.0"

packages=(
  # native build, unit tests, sanitizers, fuzzing, benchmarks
  g++ cmake ninja-build clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
  # expat for the native builds (the Windows builds get theirs cross-built, below)
  libexpat1-dev
  # the Windows builds
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  # running and driving the Windows program
  wine wine64 xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick libgl1-mesa-dri
  xcompmgr fonts-ipafont
  # end-to-end tests (Debian's own Python, not whatever python3 is first on PATH)
  python3-pytest python3-pil
  # fetching expat's source package
  dpkg-dev
  lame  # encodes the default character's MP3 sound when a Windows build writes its folder
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
  local package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
      echo "$package"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  echo "setup: installing $(echo $missing | wc -w) Debian packages"
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# apt-get source needs deb-src entries; add them beside the machine's own deb822 sources.
enable_source_packages() {
  local sources=/etc/apt/sources.list.d/debian.sources
  local source_list=/etc/apt/sources.list.d/nimbet-deb-src.sources
  [ -f "$source_list" ] && return 0
  [ -f "$sources" ] || { echo "setup: no $sources to derive deb-src entries from" >&2; exit 1; }
  sed 's/^Types: deb$/Types: deb-src/' "$sources" | as_root tee "$source_list" >/dev/null
  as_root apt-get update -qq
}

fetch_expat_source() {
  local work=$1
  (cd "$work" && { apt-get source -qq expat >/dev/null 2>&1 ||
                   apt-get source -qq "expat=${expat_version}-1+deb12u2" >/dev/null; })
  find "$work" -maxdepth 1 -type d -name "expat-${expat_version}*" | head -n 1
}

# Builds expat statically for one MinGW target with the project's own toolchain file.
build_expat() {
  local triplet=$1 source=$2
  local prefix="$deps_prefix/$triplet"
  [ -f "$prefix/lib/cmake/expat-${expat_version}/expat-config.cmake" ] && return 0
  echo "setup: building expat for $triplet into $prefix"
  local build="$source/build-$triplet"
  cmake -S "$source/expat" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$(cd "$(dirname "$0")/.." && pwd)/cmake/toolchain-$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
  cmake --build "$build" >/dev/null
  as_root cmake --install "$build" >/dev/null
}

install_expat() {
  local triplets=(x86_64-w64-mingw32 i686-w64-mingw32) triplet needed=0
  for triplet in "${triplets[@]}"; do
    [ -f "$deps_prefix/$triplet/lib/cmake/expat-${expat_version}/expat-config.cmake" ] || needed=1
  done
  [ "$needed" -eq 1 ] || return 0
  enable_source_packages
  local work source
  work=$(mktemp -d)
  chmod 755 "$work"  # apt-get source downloads as the unprivileged _apt user
  trap 'rm -rf "$work"' RETURN
  source=$(fetch_expat_source "$work")
  [ -n "$source" ] || { echo "setup: could not fetch expat's source package" >&2; exit 1; }
  # Debian's CVE patch tests '#if XML_DTD == 1', while CMake's header leaves the macro empty.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
    "$source/expat/expat_config.h.cmake"
  for triplet in "${triplets[@]}"; do build_expat "$triplet" "$source"; done
}

install_packages
install_expat
echo "setup: ready (dependencies in $deps_prefix)"
