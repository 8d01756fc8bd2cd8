"""The Linux side of a Windows program under Wine: its process, and what it costs in CPU time and
memory, read from /proc."""

from __future__ import annotations

import os
import time
from pathlib import Path

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def linux_pid(exe_name: str, wine_prefix: str | None = None) -> int:
    """The Linux process Wine runs the Windows program in: its argv[0] is the program's path.
    Given a Wine prefix, only that prefix's processes count."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            argv0 = (entry / "cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
            if argv0.replace("\\", "/").rsplit("/", 1)[-1].lower() != exe_name.lower():
                continue
            if wine_prefix is not None and \
                    f"WINEPREFIX={wine_prefix}".encode() not in (entry / "environ").read_bytes().split(b"\0"):
                continue
        except OSError:
            continue
        found.append(int(entry.name))
    if len(found) != 1:
        raise RuntimeError(f"expected one process of {exe_name}, found {found}")
    return found[0]


def cpu_seconds(pid: int) -> float:
    """User and system time of the process so far."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def memory_mb(pid: int) -> dict[str, float]:
    status = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        name, _, value = line.partition(":")
        if name in ("VmRSS", "RssAnon", "VmHWM"):
            status[name] = int(value.split()[0]) / 1024
    return status


def cpu_per_second(pids: dict[str, int], seconds: float) -> dict[str, float]:
    """CPU seconds per wall-clock second of each process over the same interval."""
    before = {name: cpu_seconds(pid) for name, pid in pids.items()}
    started = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - started
    return {name: (cpu_seconds(pid) - before[name]) / wall for name, pid in pids.items()}
