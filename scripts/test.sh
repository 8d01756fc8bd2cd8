#!/usr/bin/env bash
# Sets up, builds and runs every test: the native unit tests (plain, optimised, and under
# AddressSanitizer with UndefinedBehaviorSanitizer), the Wii remote driver's tests under
# ThreadSanitizer, each fuzz target for a few seconds, the 32-bit Windows build (compiled and
# linked only: these machines cannot run 32-bit code), and the end-to-end tests of the 64-bit
# program under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

step() { printf '\n== %s\n' "$*"; }

step setup
bash scripts/setup.sh

step "build: native, native-release, native-sanitize, native-tsan, fuzz, windows-x86_64, windows-i686"
bash scripts/build.sh native native-release native-sanitize native-tsan fuzz windows-x86_64 windows-i686 | { grep -v '^\[' || true; }

step "unit tests"
ctest --test-dir build/native --output-on-failure -j "$(nproc)" | grep -E -v '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test)'

step "unit tests, optimised"
ctest --test-dir build/native-release --output-on-failure -j "$(nproc)" | grep -E -v '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test)'

# In one process: started once per test, the sanitizers' runtime and leak check take five
# minutes; the debug run above already runs every test on its own.
step "unit tests under sanitizers"
build/native-sanitize/nimbet_unit_tests --gtest_brief=1

step "the Wii remote driver's tests under ThreadSanitizer"
ctest --test-dir build/native-tsan --output-on-failure | grep -E -v '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test)'

step "fuzz targets, briefly (scripts/fuzz.sh runs them longer)"
bash scripts/fuzz.sh 5

step "end-to-end tests under Wine"
/usr/bin/python3 -m pytest tests/e2e -q -p no:cacheprovider
