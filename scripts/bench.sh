#!/usr/bin/env bash
# Builds the release trees and runs every benchmark in one go, so that the figures are comparable:
# the scene reader against its floor, curves, skinning (Google Benchmark, one core, native), then
# the mascot's start-up, CPU and memory under Wine beside its floor program (bench/wine_cost.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build.sh native-release windows-x86_64 | { grep -v '^\[' || true; }
for bench in scene_load_bench curve_bench skinning_bench import_bench; do
  printf '\n== %s\n' "$bench"
  "build/native-release/$bench"
done
printf '\n== the mascot under Wine\n'
/usr/bin/python3 bench/wine_cost.py "$@"
