"""A character brought by its user: a skinned humanoid VRM model, made by make-test-model, turned
into a character folder by nimbet-import. The Windows importer writes the same folder as the
native one; Nimbet.exe run in that folder shows the character upright inside its window, moving,
and answers a right-click on its head with a balloon line. A file that is no model gets exit
status 2 and no folder."""

from __future__ import annotations

import os
import subprocess
import time
from pathlib import Path

import pytest

from harness import ROOT_COLOUR, Rect, build_dir, wait_until
from test_balloon import (KEY, SOME_TEXT_PIXELS, START, balloon_after_right_clicks,
                          shown_balloon, text_pixels, wait_for_balloon_hidden)
from test_drawing import WINDOW_CLASS, balloon_area, changed_points, drawn_pixels, outside_balloon

REPO_ROOT = Path(__file__).resolve().parents[2]
NATIVE_BUILD = Path(os.environ.get("NIMBET_NATIVE_BUILD_DIR", REPO_ROOT / "build" / "native"))
IMPORT_EXE = "nimbet-import.exe"
TOOL_TIMEOUT = 120  # seconds; an import takes a second or two


def native(tool: str) -> Path:
    path = NATIVE_BUILD / tool
    if not path.exists():
        pytest.fail(f"{path} is missing: build the native tree first (bash scripts/build.sh native)")
    return path


def make_model(path: Path, *options: str) -> Path:
    subprocess.run([str(native("make-test-model")), str(path), *options], check=True,
                   timeout=TOOL_TIMEOUT, capture_output=True)
    return path


def import_natively(model: Path, folder: Path) -> None:
    subprocess.run([str(native("nimbet-import")), str(model), "-o", str(folder)], check=True,
                   timeout=TOOL_TIMEOUT, capture_output=True)


def import_under_wine(desktop, model: Path, folder: Path) -> int:
    """Runs nimbet-import.exe as a user would from a console, and returns its exit status."""
    command_line = f'"{model.name}" -o "{folder.name}"'
    program = desktop.start_program(build_dir() / IMPORT_EXE, command_line, cwd=model.parent)
    return program.wait(timeout=TOOL_TIMEOUT)


def files_of(folder: Path) -> dict[str, bytes]:
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


def test_the_windows_importer_writes_the_same_character_as_the_native_one(desktop):
    model = make_model(desktop.workdir / "fixture.vrm", "--vrm1")
    import_natively(model, desktop.workdir / "native")
    assert import_under_wine(desktop, model, desktop.workdir / "windows") == 0

    native_files = files_of(desktop.workdir / "native")
    windows_files = files_of(desktop.workdir / "windows")
    assert {"data.glj", "data.glj.txt", "message.xml"} <= set(native_files)
    assert sorted(windows_files) == sorted(native_files)
    assert [name for name in native_files if windows_files[name] != native_files[name]] == []


def test_a_file_that_is_no_model_writes_nothing(desktop):
    model = desktop.workdir / "notes.vrm"
    model.write_text("these are my notes, not a model\n")
    assert import_under_wine(desktop, model, desktop.workdir / "notes") == 2
    assert not (desktop.workdir / "notes").exists()
    assert sorted(p.name for p in desktop.workdir.iterdir() if p.name != "notes.vrm") == []


# [SECTION] The imported character in the program

def figure_box(points) -> Rect:
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return Rect(min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def head_point(points, window_width: int) -> tuple[int, int]:
    """A window-relative point on the head: a little below the highest drawn pixel of the
    window's middle column, where the character stands and its arms never reach."""
    middle = window_width // 2
    column = [y for x, y in points if abs(x - middle) <= 2]
    top = min(column)
    return middle, top + max(4, (max(column) - top) // 30)


@pytest.mark.parametrize("variant", [["--vrm1"], ["--vrm0", "--mixamo"]],
                         ids=["vrm1", "vrm0-mixamo"])
def test_an_imported_humanoid_stands_moves_and_answers_a_click_on_its_head(desktop, artifacts,
                                                                           variant):
    folder = desktop.workdir / "alice"
    import_natively(make_model(desktop.workdir / "alice.vrm", *variant), folder)
    desktop.registry.write_dword(KEY, "winx", START[0])  # clear of the tray, the balloon in view
    desktop.registry.write_dword(KEY, "winy", START[1])
    program = desktop.start_nimbet(cwd=folder)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    rect = window.rect
    wait_until(lambda: drawn_pixels(desktop.screenshot(), rect, ROOT_COLOUR), 20,
               "the character's first frame")
    shown_balloon(desktop, program, timeout=20)  # the start-up message
    wait_for_balloon_hidden(desktop)

    # Upright and filling the window as the default character does: most of the window's
    # height, its head (the top of its middle column) near the top, its feet near the bottom.
    screen = desktop.screenshot(artifacts / "standing.png")
    drawn = outside_balloon(drawn_pixels(screen, rect, ROOT_COLOUR),
                            [Rect(r.left - rect.left, r.top - rect.top,
                                  r.right - rect.left, r.bottom - rect.top)
                             for r in balloon_area(desktop, program)])
    box = figure_box(drawn)
    assert box.height > rect.height * 0.6, box
    head = head_point(drawn, rect.width)
    assert head[1] < rect.height // 4, head
    assert box.bottom > rect.height * 3 // 4, box

    # Moving: breathing, blinking, turning or acting, some pixels change within a second or two.
    shots = [screen]
    for _ in range(4):
        time.sleep(0.4)
        shots.append(desktop.screenshot())
    assert max(len(changed_points(a, b, rect)) for a, b in zip(shots, shots[1:])) > 50

    balloon = balloon_after_right_clicks(desktop, program, (rect.left + head[0],
                                                             rect.top + head[1]))
    image = desktop.screenshot_rect(balloon.rect)
    image.save(artifacts / "head-balloon.png")
    assert text_pixels(image) > SOME_TEXT_PIXELS
