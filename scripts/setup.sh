#!/usr/bin/env bash
# Installs everything the project needs on a Debian 12 machine: compilers for the native and the
# two Windows builds, Wine, Xvfb and the tools the end-to-end tests drive it with, the test
# libraries and the model importer's, and, in a prefix outside the repo, expat and meshoptimizer
# cross-built for both MinGW targets and the importer's other libraries for the 64-bit one.
# Idempotent: when everything is present it only checks, which takes a second or two.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

deps_prefix="${NIMBET_DEPS:-/opt/nimbet-deps}"
expat_version="2.5.0"
assimp_version="5.2.5"
assimp_config="lib/cmake/assimp-${assimp_version%.*}/assimpConfig.cmake"
# Debian's assimp source lacks minizip; this zlib source holds the files it needs.
zlib_source_version="1:1.2.13.dfsg-1"
meshoptimizer_config="lib/cmake/meshoptimizer/meshoptimizerConfig.cmake"
windows_triplets=(x86_64-w64-mingw32 i686-w64-mingw32)
# Only the 64-bit Windows build has the model importer.
importer_triplet="x86_64-w64-mingw32"

packages=(
  # native build, unit tests, sanitizers, fuzzing, benchmarks; ccache for every build tree
  g++ cmake ninja-build ccache clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
  # expat for the native builds (the Windows builds get theirs cross-built, below)
  libexpat1-dev
  # the Windows builds
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  # running and driving the Windows program
  wine wine64 xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick libgl1-mesa-dri
  xcompmgr fonts-ipafont
  # end-to-end tests (Debian's own Python, not whatever python3 is first on PATH)
  python3-pytest python3-pytest-xdist python3-pil
  # the model importer natively: assimp, nlohmann's JSON, stb_image, meshoptimizer, test models
  libassimp-dev nlohmann-json3-dev libstb-dev libmeshoptimizer-dev assimp-testmodels
  # cross-building assimp for Windows: zlib for MinGW, utfcpp's headers
  libz-mingw-w64-dev libutfcpp-dev
  # fetching the source packages of what is cross-built
  dpkg-dev
  lame  # encodes the default character's MP3 sound when a Windows build writes its folder
  # the release: the Windows installer
  nsis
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
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
  cmake --build "$build" >/dev/null
  as_root cmake --install "$build" >/dev/null
}

install_expat() {
  local triplet needed=0
  for triplet in "${windows_triplets[@]}"; do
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
  for triplet in "${windows_triplets[@]}"; do build_expat "$triplet" "$source"; done
}

# Unpacks a Debian source package (package or package=version) into a folder and prints the folder
# it made, whose name matches the pattern.
fetch_source() {
  local work=$1 package=$2 pattern=$3
  (cd "$work" && apt-get source -qq "$package" >/dev/null 2>&1) || true
  find "$work" -maxdepth 1 -type d -name "$pattern" | head -n 1
}

# Builds assimp statically for one MinGW target: import only, with the formats nimbet-import reads.
# The project's toolchain file has the -posix compilers that assimp's std::mutex needs.
build_assimp() {
  local triplet=$1 work=$2
  local prefix="$deps_prefix/$triplet"
  [ -f "$prefix/$assimp_config" ] && return 0
  echo "setup: building assimp for $triplet into $prefix"
  local source zlib
  source=$(fetch_source "$work" assimp "assimp-${assimp_version}*")
  zlib=$(fetch_source "$work" "zlib=$zlib_source_version" "zlib-*")
  [ -n "$zlib" ] || zlib=$(fetch_source "$work" zlib "zlib-*")
  if [ -z "$source" ] || [ -z "$zlib" ]; then
    echo "setup: could not fetch the source packages of assimp and zlib" >&2
    exit 1
  fi
  # Debian's source drops the bundled minizip and draco: minizip comes from zlib's source (its
  # crypt.h holds all of crypt.c), and the patch that asks for a system draco is undone.
  mkdir -p "$source/contrib/unzip"
  cp "$zlib/contrib/minizip/"{unzip.c,unzip.h,ioapi.c,ioapi.h,crypt.h} "$source/contrib/unzip/"
  (cd "$source" && patch -R -s -p1 < debian/patches/use-system-libdraco.patch)
  sed -i '\|\.\./contrib/unzip/crypt\.c|d' "$source/code/CMakeLists.txt"
  local build="$source/build-$triplet"
  # pkg-config sees the target's libraries only (zlib), never the build machine's.
  PKG_CONFIG_LIBDIR="/usr/$triplet/lib/pkgconfig" cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_CXX_FLAGS="-isystem /usr/include/utf8cpp" \
    -DBUILD_SHARED_LIBS=OFF -DASSIMP_BUILD_DRACO=OFF -DASSIMP_NO_EXPORT=ON \
    -DASSIMP_BUILD_TESTS=OFF -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_IGNORE_GIT_HASH=ON \
    -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_BUILD_GLTF_IMPORTER=ON -DASSIMP_BUILD_FBX_IMPORTER=ON \
    -DASSIMP_BUILD_COLLADA_IMPORTER=ON -DASSIMP_BUILD_X_IMPORTER=ON \
    -DASSIMP_BUILD_OBJ_IMPORTER=ON -DASSIMP_BUILD_MMD_IMPORTER=ON >/dev/null
  cmake --build "$build" >/dev/null
  as_root cmake --install "$build" >/dev/null
}

# Builds meshoptimizer statically for one MinGW target with its own CMake project.
build_meshoptimizer() {
  local triplet=$1 work=$2
  local prefix="$deps_prefix/$triplet"
  [ -f "$prefix/$meshoptimizer_config" ] && return 0
  echo "setup: building meshoptimizer for $triplet into $prefix"
  local source
  source=$(fetch_source "$work" meshoptimizer "meshoptimizer-*")
  [ -n "$source" ] || { echo "setup: could not fetch meshoptimizer's source package" >&2; exit 1; }
  local build="$source/build-$triplet"
  cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DMESHOPT_BUILD_SHARED_LIBS=OFF -DMESHOPT_BUILD_DEMO=OFF -DMESHOPT_BUILD_GLTFPACK=OFF >/dev/null
  cmake --build "$build" >/dev/null
  as_root cmake --install "$build" >/dev/null
}

# The model importer's header-only libraries for its Windows build, nlohmann's JSON and stb: their
# folders are copied from Debian's packages (the whole of /usr/include would put glibc's headers
# into MinGW's search).
copy_importer_headers() {
  local prefix="$deps_prefix/$importer_triplet" folder
  for folder in nlohmann stb; do
    if [ ! -d "$prefix/include/$folder" ]; then
      as_root mkdir -p "$prefix/include"
      as_root cp -r "/usr/include/$folder" "$prefix/include/"
    fi
  done
}

# Cross-built from their source packages: meshoptimizer for both Windows targets (the program
# chooses the triangles it draws with it), assimp for the importer's.
install_cross_built_libraries() {
  local triplet needed=0
  [ -f "$deps_prefix/$importer_triplet/$assimp_config" ] || needed=1
  for triplet in "${windows_triplets[@]}"; do
    [ -f "$deps_prefix/$triplet/$meshoptimizer_config" ] || needed=1
  done
  [ "$needed" -eq 1 ] || return 0
  enable_source_packages
  local work
  work=$(mktemp -d)
  chmod 755 "$work"  # apt-get source downloads as the unprivileged _apt user
  trap 'rm -rf "$work"' RETURN
  build_assimp "$importer_triplet" "$work"
  for triplet in "${windows_triplets[@]}"; do build_meshoptimizer "$triplet" "$work"; done
}

install_packages
install_expat
copy_importer_headers
install_cross_built_libraries
echo "setup: ready (dependencies in $deps_prefix)"
