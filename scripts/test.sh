#!/usr/bin/env bash
# Sets up, checks that includes go only downward between the rooms (scripts/check_rooms.py), builds
# and runs every test: the native unit tests (plain, and under AddressSanitizer with
# UndefinedBehaviorSanitizer), the Wii remote driver's tests under ThreadSanitizer, each fuzz target
# for a few seconds, the 32-bit Windows build (compiled and linked only: these machines cannot run
# 32-bit code), the release files, and the end-to-end tests of the 64-bit program and of the release
# under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Each step's heading tells the minutes and seconds since the start, to see where the time goes.
step() { printf '\n== %s (at %dm%02ds)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

step setup
bash scripts/setup.sh

step "rooms: includes go only downward"
/usr/bin/python3 scripts/check_rooms.py

for build in native native-release native-sanitize native-tsan fuzz windows-x86_64 windows-i686; do
  step "build: $build"
  bash scripts/build.sh "$build" | { grep -v '^\[' || true; }
done

step "unit tests"
ctest --test-dir build/native --output-on-failure -j "$(nproc)" | grep -E -v '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test)'

# In one process: started once per test, the sanitizers' runtime and leak check take five
# minutes; the debug run above already runs every test on its own.
step "unit tests under sanitizers"
build/native-sanitize/nimbet_unit_tests --gtest_brief=1

step "the Wii remote driver's tests under ThreadSanitizer"
ctest --test-dir build/native-tsan --output-on-failure | grep -E -v '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test)'

step "fuzz targets, briefly (scripts/fuzz.sh runs them longer)"
bash scripts/fuzz.sh 5

step "the release: zips and installer (and the installer as a 64-bit program, for the tests)"
bash scripts/package.sh --amd64-installer build/release-check/setup-amd64.exe

step "end-to-end tests under Wine"
/usr/bin/python3 -m pytest tests/e2e -q -p no:cacheprovider
step done
