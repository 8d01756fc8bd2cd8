"""Start-up and the end of the program: the scene path, the start-up error boxes, the character
window and the ways the program ends."""

from __future__ import annotations

import shutil

import pytest

from harness import ROOT_COLOUR, WM_CLOSE, WM_COMMAND, colour_near, wait_until

WINDOW_CLASS = "vurozirire"
ID_EXIT = 40002


def start_with_scene(desktop, command_line="", scene_name="data.glj"):
    """Starts the program with an (empty) scene file in its working directory and waits for the
    character window."""
    (desktop.workdir / scene_name).write_bytes(b"")
    program = desktop.start_nimbet(command_line)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    return program, window


def test_missing_scene_shows_the_error_box_and_ends_when_it_is_dismissed(desktop):
    program = desktop.start_nimbet()
    box = desktop.wait_for_message_box("ERROR", program=program, timeout=20)
    assert box.text == "ファイル読み込み時にエラー発生"
    assert box.button_texts == ["OK"]
    assert not desktop.find_windows(WINDOW_CLASS)

    desktop.press_message_box_button("ERROR", "OK")
    assert program.wait(timeout=15) == 0


@pytest.mark.parametrize("scene_name, command_line", [
    ("data.glj", ""),
    ("other.glj", "other.glj"),
    ("my scene.glj", "my scene.glj"),      # the whole text is the path: words are not split
    ("my scene.glj", '"my scene.glj"'),    # one quoted path, as Explorer and shortcuts pass it
])
def test_the_scene_path_comes_from_the_command_line(desktop, scene_name, command_line):
    _, window = start_with_scene(desktop, command_line, scene_name)
    assert window.title == "Nimbet ニンベ"
    assert window.layered


def test_started_in_its_own_folder_it_runs_the_character_folder_beside_it(desktop):
    """A double-click on Nimbet.exe in an unpacked release: the program's folder holds the
    program and the default character's folder, but no scene."""
    release = desktop.workdir / "Nimbet"
    release.mkdir()
    shutil.copy2(desktop.build_dir / "Nimbet.exe", release)
    shutil.copytree(desktop.build_dir / "character", release / "character")
    program = desktop.start_program(release / "Nimbet.exe", "", cwd=release)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=30)

    def face_drawn():
        return not colour_near(desktop.screenshot_rect(window.rect).getpixel((120, 120)),
                               ROOT_COLOUR)

    wait_until(face_drawn, 20, "the default character's face")
    assert not desktop.find_windows(title="ERROR")


def test_a_quoted_path_to_a_missing_file_is_reported(desktop):
    (desktop.workdir / "data.glj").write_bytes(b"")
    program = desktop.start_nimbet('"missing scene.glj"')
    box = desktop.wait_for_message_box("ERROR", program=program, timeout=20)
    assert box.text == "ファイル読み込み時にエラー発生"


def test_the_empty_character_window_is_fully_transparent(desktop):
    _, window = start_with_scene(desktop)
    rect = window.rect
    assert (rect.width, rect.height) == (240, 320)
    shot = desktop.screenshot_rect(rect)
    # Wine's tray window, which shows the program's icon, stands over the window's corner.
    tray = desktop.wait_for_window(title="Wine System Tray", timeout=10).rect

    def under_the_tray(x, y):
        return tray.left <= rect.left + x < tray.right and tray.top <= rect.top + y < tray.bottom

    off_colour = [(x, y) for x in range(0, rect.width, 8) for y in range(0, rect.height, 8)
                  if not under_the_tray(x, y)
                  and not colour_near(shot.getpixel((x, y)), ROOT_COLOUR)]
    assert off_colour == []


@pytest.mark.parametrize("how", ["close the window", "exit command"])
def test_the_program_ends_cleanly(desktop, how):
    program, _ = start_with_scene(desktop)
    if how == "close the window":
        desktop.post_message(WM_CLOSE, class_name=WINDOW_CLASS)
    else:
        desktop.post_message(WM_COMMAND, ID_EXIT, class_name=WINDOW_CLASS)
    assert program.wait(timeout=15) == 0
    assert not desktop.find_windows(title="ERROR")


def test_no_pixel_format_within_the_antialiasing_setting_reports_the_context_failure(desktop):
    # With factor_aa 0 no format qualifies, so the window has none and no rendering context.
    desktop.registry.write_dword("Software\\Nimbet", "factor_aa", 0)
    (desktop.workdir / "data.glj").write_bytes(b"")
    program = desktop.start_nimbet()
    box = desktop.wait_for_message_box("", program=program, timeout=20)
    assert box.text == "レンダリングコンテキスト作成失敗"
