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

# Each step's heading tells the minutes and seconds since the start; the run ends with a table of
# each step's wall time, kept in build/test-steps.log, to see where the time goes.
step_names=()
step_starts=()
step() {
  step_names+=("$*")
  step_starts+=("$SECONDS")
  printf '\n== %s (at %dm%02ds)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60))
}
print_step_times() {
  local index seconds width=9 name
  for name in "${step_names[@]}"; do [ "${#name}" -gt "$width" ] && width=${#name}; done
  printf '\n%-*s %9s\n' "$width" "step" "wall time"
  for index in "${!step_names[@]}"; do
    seconds=$(( ${step_starts[index + 1]:-$SECONDS} - step_starts[index] ))
    printf '%-*s %5dm%02ds\n' "$width" "${step_names[index]}" $((seconds / 60)) $((seconds % 60))
  done
  printf '%-*s %5dm%02ds\n' "$width" "whole run" $((SECONDS / 60)) $((SECONDS % 60))
}
# Printed also when a step fails, so a failed run still tells how far it came and how fast.
trap 'mkdir -p build && print_step_times | tee build/test-steps.log' EXIT

step setup
bash scripts/setup.sh

step "rooms: includes go only downward"
/usr/bin/python3 scripts/check_rooms.py

for build in native native-sanitize native-tsan fuzz windows-x86_64 windows-i686; do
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

# Three workers, each with a desktop of its own (Xvfb display, Wine prefix and Wine server made
# once per worker): much of an end-to-end test is waiting for a window or a frame, which the other
# workers' tests fill. On two cores: one worker 14 min, two 7.5, three 6.
step "end-to-end tests under Wine"
/usr/bin/python3 -m pytest tests/e2e -q -p no:cacheprovider -n 3
step done
