"""Checks of the end-to-end harness itself. The probe's stand-in windows and nimbet-probe-echo take
the mascot's place, so these run without Nimbet.exe; when they pass, a failing mascot test points
at the mascot, not at the harness."""

from __future__ import annotations

import json
import re
import subprocess
import time

import pytest

from harness import (COMPOSITOR_ROOT_COLOUR, REG_BINARY, REG_DWORD, REG_SZ, ROOT_COLOUR,
                     STOPPED_EXIT_CODE, WM_CLOSE, WM_GETTEXTLENGTH, WS_EX_LAYERED, WS_EX_TOPMOST,
                     HarnessError, HarnessTimeout, RegistryValue, colour_near, wait_until,
                     windows_path)

JAPANESE_TEXT = "シーンファイル「日本語 の.glj」を開けません"
ECHO_EXIT_CODE = 300  # nimbet-probe-echo's, above 255 on purpose
VK_ESCAPE = 0x1B
VK_RETURN = 0x0D
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7


def show_box(desktop, title: str, text: str = "text", buttons: str = "ok"):
    command_line = subprocess.list2cmdline(
        ["show-box", "--title", title, "--text", text, "--buttons", buttons])
    return desktop.start_program(desktop.probe_exe, command_line)


def show_window(desktop, title: str, *, x=100, y=120, width=200, height=150, colour=0xFF8000,
                ex_style=0, alpha=255):
    command_line = (f"show-window --title {title} --x {x} --y {y} --width {width} "
                    f"--height {height} --colour {colour:#x} --ex-style {ex_style:#x} "
                    f"--alpha {alpha}")
    return desktop.start_program(desktop.probe_exe, command_line)


# [SECTION] Command lines


@pytest.mark.parametrize("command_line", [
    pytest.param("", id="empty"),
    pytest.param("scene.glj", id="bare name"),
    pytest.param('"my scene.glj"', id="quoted with a space"),
    pytest.param('"C:\\scenes dir\\my scene.glj"', id="quoted Windows path"),
    pytest.param('"unbalanced quote.glj', id="unbalanced quote"),
    pytest.param('a\\"b  two  blanks ', id="backslash quote and blanks"),
    pytest.param("   leading blanks.glj", id="leading blanks"),
    pytest.param("\\u0041.glj", id="backslash-u as typed"),
    pytest.param("日本語 シーン.glj", id="Japanese"),
])
def test_program_receives_the_command_line_verbatim(desktop, command_line):
    echo = desktop.build_dir / "nimbet-probe-echo.exe"
    program = desktop.start_program(echo, command_line)
    assert program.wait(timeout=10) == ECHO_EXIT_CODE

    # The echo writes into its working directory, so this also shows the test's one was used.
    received = json.loads((desktop.workdir / "command_line.json").read_text())
    expected_whole = f'"{windows_path(echo)}"' + (f" {command_line}" if command_line else "")
    assert received["command_line"] == expected_whole
    # WinMain's lpCmdLine skips the blanks after the program name.
    assert received["tail"] == command_line.lstrip(" \t")
    if command_line.isascii():
        assert bytes.fromhex(received["lp_cmd_line"]) == command_line.lstrip(" \t").encode()


# [SECTION] Message boxes


@pytest.mark.parametrize("title, buttons, press, button_texts, result", [
    ("harness OK box", "ok", "OK", ["OK"], IDOK),
    ("harness cancel box", "okcancel", "Cancel", ["OK", "Cancel"], IDCANCEL),
    ("harness no box", "yesno", "No", ["Yes", "No"], IDNO),
    ("harness box by id", "yesno", IDYES, ["Yes", "No"], IDYES),
    ("エラー", "okcancel", "OK", ["OK", "Cancel"], IDOK),
])
def test_message_box_is_read_and_its_button_pressed(desktop, title, buttons, press, button_texts,
                                                    result):
    program = show_box(desktop, title, JAPANESE_TEXT, buttons)
    box = desktop.wait_for_message_box(title, program=program)
    assert box.title == title
    assert box.text == JAPANESE_TEXT
    assert box.button_texts == button_texts
    assert box.pid == program.pid

    desktop.press_message_box_button(title, press)
    assert program.wait(timeout=10) == result
    assert desktop.find_windows("#32770", title) == []


@pytest.mark.parametrize("action, result", [
    ("click OK", IDOK),
    ("click Cancel", IDCANCEL),
    ("key Escape", IDCANCEL),
    ("key Return", IDOK),  # OK is the default button
])
def test_mouse_and_keys_reach_a_message_box(desktop, action, result):
    title = f"harness {action}"
    program = show_box(desktop, title, buttons="okcancel")
    box = desktop.wait_for_message_box(title, program=program)
    kind, name = action.split()
    if kind == "click":
        desktop.click(*box.button(name).rect.center)
    else:
        window = desktop.wait_for_window("#32770", title)
        desktop.press_keys(name, at=window.rect.center)
    assert program.wait(timeout=10) == result


def test_messages_are_sent_and_posted_to_a_window(desktop):
    title = "harness messages"
    program = show_box(desktop, title, buttons="okcancel")
    desktop.wait_for_message_box(title, program=program)
    assert desktop.send_message(WM_GETTEXTLENGTH, class_name="#32770", title=title) == len(title)
    # A box with a Cancel button takes WM_CLOSE as Cancel.
    desktop.post_message(WM_CLOSE, class_name="#32770", title=title)
    assert program.wait(timeout=10) == IDCANCEL


# [SECTION] Windows, screen and input


@pytest.mark.parametrize("ex_style", [0, WS_EX_LAYERED, WS_EX_TOPMOST | WS_EX_LAYERED])
def test_window_is_listed_where_the_screenshot_shows_it(desktop, ex_style):
    program = show_window(desktop, "harness-window", x=100, y=120, width=200, height=150,
                          colour=0xFF8000, ex_style=ex_style)
    window = desktop.wait_for_window("NimbetProbeWindow", "harness-window", program=program)
    assert (window.pid, window.visible) == (program.pid, True)
    assert (window.rect.left, window.rect.top) == (100, 120)
    assert (window.rect.width, window.rect.height) == (200, 150)
    assert window.layered == bool(ex_style & WS_EX_LAYERED)
    assert window.topmost == bool(ex_style & WS_EX_TOPMOST)

    # Win32 and X agree on coordinates: the window's pixels fill its rect exactly.
    screen = desktop.screenshot()
    rect = window.rect
    for x, y in [(rect.left, rect.top), (rect.right - 1, rect.bottom - 1), rect.center]:
        assert colour_near(screen.getpixel((x, y)), (0xFF, 0x80, 0x00)), (x, y)
    for x, y in [(rect.left - 1, rect.top), (rect.right, rect.bottom - 1)]:
        assert colour_near(screen.getpixel((x, y)), ROOT_COLOUR), (x, y)


@pytest.mark.parametrize("button, movement", [
    (1, (100, 50)),
    (1, (-60, 200)),
    (3, (-80, 300)),  # the button-up lands outside the window's starting rect
])
def test_drag_moves_a_window_by_exactly_the_drag(desktop, button, movement):
    program = show_window(desktop, "harness-drag", x=300, y=200)
    before = desktop.wait_for_window("NimbetProbeWindow", "harness-drag", program=program).rect
    start = (before.left + 20, before.top + 20)
    desktop.drag(start, (start[0] + movement[0], start[1] + movement[1]), button=button)

    expected = (before.left + movement[0], before.top + movement[1])

    def moved_rect():
        rect = desktop.window_rect("NimbetProbeWindow", "harness-drag")
        return rect if (rect.left, rect.top) == expected else None

    after = wait_until(moved_rect, 5, f"the window at {expected}")
    assert (after.width, after.height) == (before.width, before.height)


@pytest.mark.parametrize("key, virtual_key", [("Escape", VK_ESCAPE), ("Return", VK_RETURN)])
def test_keys_reach_the_window_under_the_pointer(desktop, key, virtual_key):
    program = show_window(desktop, "harness-keys")
    window = desktop.wait_for_window("NimbetProbeWindow", "harness-keys", program=program)
    desktop.press_keys(key, at=window.rect.center)
    assert program.wait(timeout=10) == virtual_key


# [SECTION] Programs


def test_kill_ends_a_running_program_and_its_windows(desktop):
    program = show_window(desktop, "harness-kill")
    desktop.wait_for_window("NimbetProbeWindow", "harness-kill", program=program)
    program.kill()
    assert not program.running
    assert program.exit_code == STOPPED_EXIT_CODE
    desktop.wait_for_window_gone("NimbetProbeWindow", "harness-kill", timeout=5)


def test_waits_on_a_running_program_end_at_their_timeout(desktop):
    program = show_window(desktop, "harness-still-running")
    started = time.monotonic()
    with pytest.raises(HarnessTimeout):
        program.wait(timeout=1)
    assert time.monotonic() - started < 3
    assert program.running


def test_waiting_for_a_window_stops_when_the_program_has_ended(desktop):
    program = desktop.start_program(desktop.build_dir / "nimbet-probe-echo.exe")
    started = time.monotonic()
    with pytest.raises(HarnessError, match="ended with exit code 300"):
        desktop.wait_for_window("NimbetNeverShown", timeout=30, program=program)
    assert time.monotonic() - started < 5


# [SECTION] Registry

KEY = "Software\\Nimbet"


@pytest.mark.parametrize("write, value, expected", [
    ("write_dword", 0, RegistryValue(REG_DWORD, bytes(4))),
    ("write_dword", 0xFFFFFFFF, RegistryValue(REG_DWORD, b"\xff" * 4)),
    ("write_dword", 0x01020304, RegistryValue(REG_DWORD, b"\x04\x03\x02\x01")),
    ("write_text", "", RegistryValue(REG_SZ, b"\0\0", "", b"")),
    ("write_text", "C:\\scenes\\data.glj",
     RegistryValue(REG_SZ, "C:\\scenes\\data.glj\0".encode("utf-16-le"), "C:\\scenes\\data.glj",
                   b"C:\\scenes\\data.glj")),
    # Under this locale a program using the ANSI functions gets '?' for each Japanese character.
    ("write_text", "日本\\u0041.glj",
     RegistryValue(REG_SZ, "日本\\u0041.glj\0".encode("utf-16-le"), "日本\\u0041.glj",
                   b"??\\u0041.glj")),
    ("write_binary", b"", RegistryValue(REG_BINARY, b"")),
    ("write_binary", b"\x00\xff\x10\x80", RegistryValue(REG_BINARY, b"\x00\xff\x10\x80")),
])
def test_registry_value_reads_back_as_written(desktop, write, value, expected):
    getattr(desktop.registry, write)(KEY, "Value", value)
    assert desktop.registry.read(KEY, "Value") == expected


def test_registry_agrees_with_wines_reg_tool(desktop):
    desktop.registry.write_dword(KEY, "Width", 42)
    desktop.registry.write_text(KEY, "Scene", "plain scene.glj")
    listing = desktop.run_wine("reg", "query", "HKCU\\" + KEY).stdout.decode()
    assert re.search(r"Width\s+REG_DWORD\s+0x2a\b", listing), listing
    assert re.search(r"Scene\s+REG_SZ\s+plain scene\.glj", listing), listing

    added = desktop.run_wine("reg", "add", "HKCU\\" + KEY, "/v", "Height", "/t", "REG_DWORD",
                             "/d", "300", "/f")
    assert added.returncode == 0
    assert desktop.registry.read(KEY, "Height").dword == 300


def test_registry_lists_and_deletes_keys_and_each_test_starts_without_them(desktop, tmp_path):
    assert desktop.registry.values(KEY) is None
    desktop.registry.write_dword(KEY, "A", 1)
    desktop.registry.write_text(KEY, "B", "b")
    desktop.registry.write_dword("Software\\Nimbet.pending\\Sub", "C", 3)
    assert sorted(desktop.registry.values(KEY)) == ["A", "B"]
    assert desktop.registry.values("Software\\Nimbet.pending") == {}
    assert desktop.registry.read(KEY, "Missing") is None

    desktop.begin_test(tmp_path)  # what the fixture does before every test
    assert desktop.registry.values(KEY) is None
    assert desktop.registry.values("Software\\Nimbet.pending") is None
    assert desktop.registry.delete_key(KEY) is False


# [SECTION] Compositing desktop


@pytest.mark.parametrize("alpha, expected", [
    (255, (0xFF, 0x80, 0x00)),
    (128, (0xC0, 0x80, 0x40)),  # half orange, half grey
])
def test_compositing_desktop_blends_over_a_grey_root(composited_desktop, alpha, expected):
    title = f"harness-composited-{alpha}"
    program = show_window(composited_desktop, title, x=200, y=200, ex_style=WS_EX_LAYERED,
                          alpha=alpha)
    window = composited_desktop.wait_for_window("NimbetProbeWindow", title, program=program)
    # The compositor paints a moment after the window maps.
    wait_until(lambda: colour_near(composited_desktop.pixel(*window.rect.center), expected, 8),
               timeout=5, what=f"{expected} at the window's centre")
    assert colour_near(composited_desktop.pixel(5, 5), COMPOSITOR_ROOT_COLOUR)
