#!/usr/bin/env python3
"""What the mascot costs under Wine, measured beside a floor program on one private desktop.

The floor (nimbet-floor.exe) is a bare layered OpenGL window of the mascot's size and frame rate
that draws one triangle, reads it back and updates the layered window every frame, through the
mascot's own context and present code. Run with Debian's Python from the repository root, after
`bash scripts/build.sh windows-x86_64 native-release` (scripts/bench.sh does both):

    /usr/bin/python3 bench/wine_cost.py [--seconds 20] [--starts 5]

It reports, for the mascot with the default character (or the folder given with --character, such
as one nimbet-import wrote) and for the floor:
  start-up   seconds from launch to the first frame in the program's own window (median of
             several starts, mascot and floor in turn);
  CPU        CPU seconds per wall-clock second of the program's process, both running side by
             side: the mascot idling (its scene's range set to its idle action, no random
             actions or scripted sequences), as it spends most of its day, and as it starts,
             playing its scene's whole range (for the default character every action in turn);
             and for the mascot once more while paused (the scene's start-up mode set to "not
             playing");
  memory     resident memory (VmRSS) and its anonymous part (RssAnon: heap and stacks, without
             the mapped program and driver files) of each process, at the end of the second run;
  frames     frames the mascot shows per second while it idles and while an action plays (a
             right-click on its face while idling), counted from Wine's trace of its
             layered-window updates in runs of their own, since tracing costs time.
Each figure is printed beside the floor's with its goal, and whether this run met it.
"""

from __future__ import annotations

import argparse
import json
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO_ROOT / "tests" / "e2e"))

from PIL import Image, ImageChops  # noqa: E402

from harness import ROOT_COLOUR, Desktop, Program, Rect, build_dir, wait_until  # noqa: E402
from harness.process_cost import cpu_per_second, linux_pid, memory_mb  # noqa: E402

MASCOT_SIZE = (240, 320)       # the default character's window size
FRAME_PERIOD_MS = 16           # the mascot's default frame period
FLOOR_POSITION = (400, 0)      # the mascot opens at (0, 0) with no settings stored
MASCOT_CLASS = "vurozirire"    # the character window's class
FLOOR_CLASS = "nimbet-floor"
FACE = (120, 120)              # the default character's face, whose right-click plays an action
# Wine's window channel traces every layered-window update, each a frame shown.
TRACE_UPDATES = "trace+win"
UPDATE_TRACE = "NtUserUpdateLayeredWindow"
ACTION_SECONDS = 2.0           # counted from the right-click


# [SECTION] Measurements

def own_window_rect(desktop: Desktop, program: Program, class_name: str) -> Rect | None:
    """The program's own visible window of that class, or None while it has none."""
    for window in desktop.find_windows(class_name):
        if window.pid == program.pid and window.visible:
            return window.rect
    return None


def shows_more_than_the_root(desktop: Desktop, rect: Rect) -> bool:
    """True when some pixel of the screen rectangle is not the root's."""
    shown = desktop.grab_rect(rect)
    root = Image.new("RGB", shown.size, ROOT_COLOUR)
    return ImageChops.difference(shown, root).getbbox() is not None


def seconds_to_first_frame(desktop: Desktop, start, class_name: str) -> float:
    """Starts a program with start() and times it until its own window of that class is shown
    with pixels in it. Only that window counts: the tray icon and other programs' windows may
    appear in the same part of the screen earlier."""
    wait_until(lambda: not desktop.find_windows(class_name), 20,
               f"no {class_name} window before the start")
    started = time.monotonic()
    program: Program = start()

    def first_frame() -> bool:
        rect = own_window_rect(desktop, program, class_name)
        return rect is not None and shows_more_than_the_root(desktop, rect)

    wait_until(first_frame, 30, f"the first frame of {program.name}")
    elapsed = time.monotonic() - started
    program.kill()
    return elapsed


def frames_shown_per_second(desktop: Desktop, start, seconds: float, act=None) -> float:
    """Starts the mascot with start() under Wine's trace of layered-window updates and counts
    those of its window per second, idling or, given act(rect), from act on."""
    untraced = desktop.env["WINEDEBUG"]
    desktop.env["WINEDEBUG"] = TRACE_UPDATES
    try:
        program: Program = start()
    finally:
        desktop.env["WINEDEBUG"] = untraced
    wait_until(lambda: own_window_rect(desktop, program, MASCOT_CLASS), 30, "the mascot's window")
    time.sleep(3)  # past start-up and the first greeting
    if act:
        act(own_window_rect(desktop, program, MASCOT_CLASS))
    before = program.log_text().count(UPDATE_TRACE)
    started = time.monotonic()
    time.sleep(seconds)
    shown = program.log_text().count(UPDATE_TRACE) - before
    elapsed = time.monotonic() - started
    program.kill()
    return shown / elapsed


# [SECTION] The programs

def edited_copy(character: Path, scene_tool: Path, into: Path,
                settings: dict[bytes, bytes]) -> Path:
    """A copy of the character folder whose scene has the given setting lines (by key) in place
    of its own."""
    shutil.copytree(character, into)
    plain = into / "data.txt"
    subprocess.run([scene_tool, "unpack", into / "data.glj", plain], check=True)
    lines = plain.read_bytes().split(b"\n")
    lines = [line for line in lines if not line.startswith(tuple(settings))]
    lines[0:0] = list(settings.values())
    plain.write_bytes(b"\n".join(lines))
    subprocess.run([scene_tool, "pack", plain, into / "data.glj"], check=True)
    plain.unlink()
    return into


def paused_copy(character: Path, scene_tool: Path, into: Path) -> Path:
    """The character starting paused."""
    return edited_copy(character, scene_tool, into, {b"startupmode:": b"startupmode: 0 0"})


def idling_copy(character: Path, scene_tool: Path, into: Path) -> Path:
    """The character idling: its scene's range is its idle action (action 0), which it plays
    again and again, choosing no random action or scripted sequence in between. Without the
    edit, a character's first run is its scene's whole range, which for the default character
    is every action in turn."""
    dump = subprocess.run([scene_tool, "dump", character / "data.glj"], check=True,
                          capture_output=True).stdout
    idle = next(action for action in json.loads(dump)["actions"] if action["id"] == 0)
    time_range = f"time: {idle['firstFrame']} {idle['lastFrame']}".encode()
    copy = edited_copy(character, scene_tool, into,
                       {b"time:": time_range, b"randomAction:": b"randomAction: 0 0 0"})
    # The script's random choices would start its sequences between two idle runs.
    script = copy / "message.xml"
    if script.exists():
        script.write_bytes(re.sub(rb"<randomaction>.*?</randomaction>", b"", script.read_bytes(),
                                  flags=re.S))
    return copy


# Each figure's goal: the mascot beside the floor measured in the same run (a ratio, or a
# difference for memory), or an absolute figure where the floor has none.
STARTUP_GOAL = 1.5        # times the floor's start-up
ANIMATING_GOAL = 1.5      # times the floor's CPU
PAUSED_GOAL = 0.02        # CPU seconds per second
ANONYMOUS_MEMORY_GOAL = 25.0  # MB above the floor's: the driver and the scene records take most of it


def verdict(met: bool) -> str:
    return "met" if met else "NOT MET"


def print_report(startup: dict[str, float], running: dict[str, dict[str, float]], paused: float,
                 frames: dict[str, float],
                 memory: dict[str, dict[str, float]]) -> None:
    rows = []
    ratio = startup["mascot"] / startup["floor"]
    rows.append(("start-up to first frame", f"{startup['mascot']:.2f} s",
                 f"{startup['floor']:.2f} s", f"{ratio:.2f}x", f"<= {STARTUP_GOAL}x",
                 verdict(ratio <= STARTUP_GOAL)))
    for label, name, goal in (("CPU while animating, idling", "idling", True),
                              ("CPU while animating, every action", "acting", False)):
        cpu = running[name]
        ratio = cpu["mascot"] / cpu["floor"]
        rows.append((label, f"{cpu['mascot']:.3f} s/s", f"{cpu['floor']:.3f} s/s",
                     f"{ratio:.2f}x", f"<= {ANIMATING_GOAL}x" if goal else "",
                     verdict(ratio <= ANIMATING_GOAL) if goal else ""))
    rows.append(("CPU while paused", f"{paused:.3f} s/s", "-", "-", f"<= {PAUSED_GOAL} s/s",
                 verdict(paused <= PAUSED_GOAL)))
    floor_frames = 1000 / FRAME_PERIOD_MS
    for label, name in (("frames shown, idling", "idling"),
                        ("frames shown, an action playing", "action")):
        rows.append((label, f"{frames[name]:.1f} /s", f"{floor_frames:.1f} /s",
                     f"{frames[name] / floor_frames:.2f}x", "", ""))
    anonymous = {name: figures["RssAnon"] for name, figures in memory.items()}
    above = anonymous["mascot"] - anonymous["floor"]
    rows.append(("anonymous memory (RssAnon)", f"{anonymous['mascot']:.1f} MB",
                 f"{anonymous['floor']:.1f} MB", f"{above:+.1f} MB",
                 f"<= +{ANONYMOUS_MEMORY_GOAL:.0f} MB", verdict(above <= ANONYMOUS_MEMORY_GOAL)))
    for name, label in (("VmRSS", "resident memory (VmRSS)"), ("VmHWM", "peak resident (VmHWM)")):
        rows.append((label, f"{memory['mascot'][name]:.1f} MB", f"{memory['floor'][name]:.1f} MB",
                     f"{memory['mascot'][name] - memory['floor'][name]:+.1f} MB", "", ""))
    header = ("figure", "mascot", "floor", "mascot/floor", "goal", "")
    widths = [max(len(row[i]) for row in [header, *rows]) for i in range(len(header))]
    for row in [header, *rows]:
        print("  " + "  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


# [SECTION] One run

def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=20, help="length of each CPU sample")
    parser.add_argument("--starts", type=int, default=5, help="starts timed per program")
    parser.add_argument("--character", type=Path,
                        help="the character folder to measure (default: the default character), "
                             "e.g. one nimbet-import wrote")
    options = parser.parse_args()

    build = build_dir()
    character = (options.character or build / "character").resolve()
    floor_exe = build / "nimbet-floor.exe"
    scene_tool = REPO_ROOT / "build" / "native-release" / "nimbet-scene"
    for needed in (build / "Nimbet.exe", floor_exe, character / "data.glj", scene_tool):
        if not needed.exists():
            sys.exit(f"wine_cost: {needed} is missing; run scripts/bench.sh")
    floor_command = "%d %d %d %d %d" % (*MASCOT_SIZE, FRAME_PERIOD_MS, *FLOOR_POSITION)

    desktop = Desktop(build=build)
    scratch = Path(tempfile.mkdtemp(prefix="nimbet-bench-"))
    try:
        desktop.start()
        desktop.begin_test(scratch)
        paused = paused_copy(character, scene_tool, scratch / "paused")
        idling = idling_copy(character, scene_tool, scratch / "idling")

        def start_mascot(folder: Path = character) -> Program:
            return desktop.start_nimbet(cwd=folder)

        def start_idling() -> Program:
            return start_mascot(idling)

        def start_floor() -> Program:
            return desktop.start_program(floor_exe, floor_command, cwd=scratch)

        # Taken in turn, so that both meet the machine in the same state.
        times: dict[str, list[float]] = {"mascot": [], "floor": []}
        for _ in range(options.starts):
            times["mascot"].append(seconds_to_first_frame(desktop, start_mascot, MASCOT_CLASS))
            times["floor"].append(seconds_to_first_frame(desktop, start_floor, FLOOR_CLASS))
        startup = {name: statistics.median(seconds) for name, seconds in times.items()}

        running = {}
        memory = {}
        for run, start in (("idling", start_idling), ("acting", start_mascot)):
            desktop.begin_test(scratch)
            start_floor()
            start()
            time.sleep(3)  # past start-up and the first greeting
            pids = {"mascot": linux_pid("Nimbet.exe"), "floor": linux_pid(floor_exe.name)}
            running[run] = cpu_per_second(pids, options.seconds)
            memory = {name: memory_mb(pid) for name, pid in pids.items()}
            desktop.end_test()

        desktop.begin_test(scratch)
        start_mascot(paused)
        time.sleep(3)
        paused_cpu = cpu_per_second({"mascot": linux_pid("Nimbet.exe")}, options.seconds)
        desktop.end_test()

        desktop.begin_test(scratch)
        frames = {"idling": frames_shown_per_second(desktop, start_idling, options.seconds)}
        desktop.end_test()
        desktop.begin_test(scratch)

        def right_click_face(rect: Rect) -> None:
            desktop.click(rect.left + FACE[0], rect.top + FACE[1], button=3)

        frames["action"] = frames_shown_per_second(desktop, start_idling, ACTION_SECONDS,
                                                   right_click_face)
    finally:
        desktop.stop()
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"Under Wine, {character}, {MASCOT_SIZE[0]}x{MASCOT_SIZE[1]}, "
          f"frame period {FRAME_PERIOD_MS} ms:")
    print_report(startup, running, paused_cpu["mascot"], frames, memory)
    return 0


if __name__ == "__main__":
    sys.exit(main())
