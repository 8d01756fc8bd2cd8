#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds each (default 60), starting from its
# seed corpus in tests/fuzz/corpus/<target>/. New inputs go to build/fuzz/corpus/<target>/; a
# crash leaves its input in build/fuzz/ (the log says which) and fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$root/scripts/build.sh" fuzz | { grep -v '^\[' || true; }
cd "$root/build/fuzz"
for fuzzer in *_fuzz; do
  name=${fuzzer%_fuzz}
  mkdir -p "corpus/$name"
  log="$name.log"
  if ! "./$fuzzer" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
       -print_final_stats=1 "corpus/$name" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $name FAILED (log: build/fuzz/$log)"
    exit 1
  fi
  echo "fuzz: $name clean for $seconds s, $(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') inputs"
done
