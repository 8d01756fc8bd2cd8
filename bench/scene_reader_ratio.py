#!/usr/bin/env python3
"""The scene reader's throughput beside its floor, from scene_load_bench's JSON output.

The floor splits the same file into lines and words and converts every number with strtod, the
least any reader of the format does; the goal is at least 0.7 of its throughput. scripts/bench.sh
runs it after the benchmark:

    /usr/bin/python3 bench/scene_reader_ratio.py RESULTS.json
"""

from __future__ import annotations

import json
import sys
from pathlib import Path

GOAL = 0.7
READER = "BM_SceneReader"
FLOOR = "BM_SplitAndStrtodFloor"


def median_throughput(benchmarks: list[dict], name: str) -> float:
    """Bytes per second of the named benchmark: its median when repeated, else its one run."""
    runs = [b for b in benchmarks if b["run_name"].split("/")[0] == name]
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    chosen = medians or runs
    if not chosen:
        sys.exit(f"scene_reader_ratio: no {name} in the results")
    return chosen[0]["bytes_per_second"]


def main() -> int:
    if len(sys.argv) != 2:
        sys.exit("usage: scene_reader_ratio.py RESULTS.json")
    benchmarks = json.loads(Path(sys.argv[1]).read_text())["benchmarks"]
    reader = median_throughput(benchmarks, READER)
    floor = median_throughput(benchmarks, FLOOR)
    ratio = reader / floor
    print(f"  scene reader throughput  reader {reader / 1e6:.0f} MB/s   floor {floor / 1e6:.0f} MB/s"
          f"   reader/floor {ratio:.2f}   goal >= {GOAL}   {'met' if ratio >= GOAL else 'NOT MET'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
