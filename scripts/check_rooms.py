#!/usr/bin/env python3
"""Checks that the top-level folders, the rooms, stand in one order: a file includes only from its
own room or a room below it, and no files include each other in a circle.

    /usr/bin/python3 scripts/check_rooms.py

Prints one line per include that goes to a higher room (file:line: includes ROOM/... which stands
above ROOM), one per circle and one per folder of sources that is no room, and exits 1; otherwise
prints a one-line summary and exits 0.

A header and the sources that define what it declares count as one file, since a circle through
either is a circle through both: a.h with a.cpp, and a source without a header of its own name
(viewer_frame_peers_win32.cpp, scene_writer_meshes.cpp) with the header its first include names
in its folder, when that header has no source of its own name.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

# The rooms, lowest first. Each includes only from itself and the rooms before it.
ROOMS = [
    "maths",     # angles, 4×4 matrices, keyed curves
    "viewer",    # the viewer's shared records: settings, screen, window geometry, input, pacing
    "win32",     # small Win32 helpers: Shift-JIS text, wall clock, monitors and their scale
    "scene",     # the scene file: lexer, reader, writer, the character model's records
    "xml",       # expat parsing, code pages, the message tree
    "sound",     # sound files and the sound table's formats
    "anim",      # the animation clock, pose, skinning, the action sequencer
    "feed",      # feed fetching, parsing and presentation
    "wiimote",   # the Wii remote driver and head tracking
    "render",    # GL context, frame drawing, layered output
    "balloon",   # the speech balloon
    "app",       # the program: viewer, window cycle, menus, resources
    "tools",     # command-line tools
    "tests",     # unit, fuzz and end-to-end tests
    "bench",     # benchmarks (they borrow the tests' fixtures)
]

ROOT = Path(__file__).resolve().parents[1]
HEADER_SUFFIXES = {".h", ".hpp"}
SOURCE_SUFFIXES = HEADER_SUFFIXES | {".c", ".cpp", ".rc"}
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
NOT_ROOMS = {"build", "dist"}  # build output


def source_files(folder: Path) -> list[Path]:
    return sorted(path for path in folder.rglob("*")
                  if path.suffix in SOURCE_SUFFIXES and path.is_file())


def includes(path: Path) -> list[tuple[int, str, bool]]:
    """Each include's line, name and whether it is quoted (a project file) rather than <angled>."""
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    return [(number, match.group(2), match.group(1) == '"')
            for number, line in enumerate(lines, start=1) if (match := ANY_INCLUDE.match(line))]


def included_file(including: Path, name: str) -> Path | None:
    """The file an include names: from the root for a room's path, else beside the including file;
    None for a file the build generates."""
    for candidate in (ROOT / name, including.parent / name):
        if candidate.is_file():
            return candidate
    return None


def stem(path: Path) -> str:
    return path.relative_to(ROOT).with_suffix("").as_posix()


def unit(path: Path) -> str:
    """The name a header and its source share (see the top of this file)."""
    has_header = any(path.with_suffix(suffix).is_file() for suffix in HEADER_SUFFIXES)
    if path.suffix in HEADER_SUFFIXES or has_header:
        return stem(path)
    found = includes(path)
    if found and found[0][2]:
        first = included_file(path, found[0][1])
        if (first is not None and first.parent == path.parent and
                not any(first.with_suffix(s).is_file() for s in SOURCE_SUFFIXES - HEADER_SUFFIXES)):
            return stem(first)
    return stem(path)


def strongly_connected(graph: dict[str, set[str]]) -> list[set[str]]:
    """Tarjan's algorithm, without recursion: the sets of several files that reach each other."""
    index: dict[str, int] = {}
    lowest: dict[str, int] = {}
    stack: list[str] = []
    on_stack: set[str] = set()
    found: list[set[str]] = []
    for start in sorted(graph):
        if start in index:
            continue
        index[start] = lowest[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        work = [(start, iter(sorted(graph[start])))]
        while work:
            node, following = work[-1]
            step = next(following, None)
            if step is not None:
                if step not in index:
                    index[step] = lowest[step] = len(index)
                    stack.append(step)
                    on_stack.add(step)
                    work.append((step, iter(sorted(graph[step]))))
                elif step in on_stack:
                    lowest[node] = min(lowest[node], index[step])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                lowest[parent] = min(lowest[parent], lowest[node])
            if lowest[node] == index[node]:
                members = set()
                while (member := stack.pop()) != node:
                    on_stack.discard(member)
                    members.add(member)
                on_stack.discard(node)
                members.add(node)
                if len(members) > 1:
                    found.append(members)
    return found


def shortest_circle(start: str, graph: dict[str, set[str]], members: set[str]) -> list[str]:
    """The shortest circle from `start` back to it inside a strongly connected set."""
    previous: dict[str, str] = {}
    queue = [start]
    for current in queue:
        for following in sorted(graph[current] & members):
            if following == start:
                circle = [current]
                while circle[-1] != start:
                    circle.append(previous[circle[-1]])
                return list(reversed(circle)) + [start]
            if following not in previous:
                previous[following] = current
                queue.append(following)
    raise AssertionError("a strongly connected set always leads back")


def main() -> int:
    rank = {room: position for position, room in enumerate(ROOMS)}
    problems = [f"{folder.name}/ holds sources but is no room: add it to ROOMS"
                for folder in sorted(ROOT.iterdir())
                if folder.is_dir() and not folder.name.startswith(".") and
                folder.name not in rank and folder.name not in NOT_ROOMS and source_files(folder)]
    files = [path for room in ROOMS if (ROOT / room).is_dir() for path in source_files(ROOT / room)]
    graph: dict[str, set[str]] = {}
    for path in files:
        room = path.relative_to(ROOT).parts[0]
        own = graph.setdefault(unit(path), set())
        for number, name, quoted in includes(path):
            if not quoted:
                continue
            target_room = name.split("/")[0]
            if rank.get(target_room, -1) > rank[room]:
                problems.append(f"{path.relative_to(ROOT)}:{number}: includes {name} "
                                f"which stands above {room}")
            target = included_file(path, name)
            if target is not None and unit(target) != unit(path):
                own.add(unit(target))
    for units in graph.values():
        for target in list(units):
            graph.setdefault(target, set())
    for members in strongly_connected(graph):
        circle = shortest_circle(min(members), graph, members)
        others = len(members) - (len(circle) - 1)
        problems.append("include circle: " + " -> ".join(circle) +
                        (f" (and {others} more files in circles with these)" if others else ""))
    if problems:
        print("\n".join(problems))
        return 1
    print(f"rooms: {len(files)} files, every include goes downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
