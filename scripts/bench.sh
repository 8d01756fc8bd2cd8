#!/usr/bin/env bash
# Builds the release trees and runs every benchmark in one go, so that the figures are comparable:
# the scene reader against its floor, curves, skinning and the import (Google Benchmark, one core,
# native), then the mascot's start-up, CPU and memory under Wine beside its floor program
# (bench/wine_cost.py), with the default character and with an imported 20 000-triangle skinned
# humanoid. Each figure is printed with its goal. Arguments go to wine_cost.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build.sh native-release windows-x86_64 | { grep -v '^\[' || true; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf '\n== scene_load_bench\n'
build/native-release/scene_load_bench --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$scratch/scene_load.json" --benchmark_out_format=json
/usr/bin/python3 bench/scene_reader_ratio.py "$scratch/scene_load.json"
for bench in curve_bench skinning_bench import_bench; do
  printf '\n== %s\n' "$bench"
  "build/native-release/$bench"
done

printf '\n== the mascot under Wine, the default character\n'
/usr/bin/python3 bench/wine_cost.py "$@"

printf '\n== the mascot under Wine, an imported 20 000-triangle skinned humanoid\n'
build/native-release/make-test-model "$scratch/humanoid.vrm" --triangles 20000
build/native-release/nimbet-import "$scratch/humanoid.vrm" -o "$scratch/humanoid" 2>/dev/null
/usr/bin/python3 bench/wine_cost.py "$@" --character "$scratch/humanoid"
