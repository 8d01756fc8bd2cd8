"""The settings in HKEY_CURRENT_USER\\Software\\Nimbet: loaded at start-up (seen through the
character window), written by the save command, removed by the delete command."""

from __future__ import annotations

import pytest

from harness import (REG_DWORD, REG_SZ, WM_COMMAND, WM_ENDSESSION, HarnessTimeout,
                     wait_until)

KEY = "Software\\Nimbet"
PENDING_KEY = "Software\\Nimbet.pending"
WINDOW_CLASS = "vurozirire"
ID_SAVE_SETTINGS = 40008
ID_DELETE_SETTINGS = 40009

DWORD_NAMES = ["mouse_trace", "track_head_by_wiimote", "alpha", "top_most", "nosound",
               "no_connect", "factor_size", "winx", "winy", "factor_aa", "rotx", "roty"]
TEXT_NAMES = ["distance_height_wiimote", "distance_depth_wiimote", "angle_wiimote",
              "height_display_wiimote", "distance_leds_wiimote"]


def plant(desktop, values: dict):
    for name, value in values.items():
        if isinstance(value, str):
            desktop.registry.write_text(KEY, name, value)
        elif isinstance(value, bytes):
            desktop.registry.write_binary(KEY, name, value)
        else:
            desktop.registry.write_dword(KEY, name, value)


def start_with_scene(desktop):
    (desktop.workdir / "data.glj").write_bytes(b"")
    program = desktop.start_nimbet()
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    return program, window


def run_command(desktop, command_id, answer):
    """Chooses a registry command and answers its confirmation box."""
    desktop.post_message(WM_COMMAND, command_id, class_name=WINDOW_CLASS)
    box = desktop.wait_for_message_box("Registry", timeout=10)
    desktop.press_message_box_button("Registry", answer)
    desktop.wait_for_window_gone(title="Registry", timeout=10)
    return box


def stored(desktop):
    """The key's values as (type, number or text); None when the key is absent."""
    values = desktop.registry.values(KEY)
    if values is None:
        return None
    return {name: (value.type, value.text if value.type == REG_SZ else value.dword)
            for name, value in values.items()}


@pytest.mark.parametrize("planted, expected_rect", [
    ({}, (0, 0, 240, 320)),
    ({"factor_size": 20, "winx": 100, "winy": 50}, (100, 50, 580, 690)),
    ({"factor_size": 0}, (0, 0, 576, 768)),                 # fills the screen's height
    ({"factor_size": 25}, (0, 0, 600, 800)),                # no menu size, still honoured
    ({"winx": 900, "winy": 0xFFFFFFEC}, (784, 0, 1024, 320)),  # (900, -20) kept on screen
    ({"winx": 0xFFFFFFE2, "winy": 600}, (0, 448, 240, 768)),   # (-30, 600)
    # Values of another type or size are ignored.
    ({"factor_size": "20", "winx": b"\x64\x00"}, (0, 0, 240, 320)),
    ({"winy": b"\x64\x00\x00\x00"}, (0, 0, 240, 320)),
])
def test_saved_size_and_position_place_the_window(desktop, planted, expected_rect):
    plant(desktop, planted)
    _, window = start_with_scene(desktop)
    rect = window.rect
    assert (rect.left, rect.top, rect.right, rect.bottom) == expected_rect


def test_save_writes_every_value_with_its_name_type_and_text_form(desktop):
    plant(desktop, {"alpha": 1, "top_most": 1, "nosound": 1, "winx": 300, "winy": 200,
                    "factor_aa": 2, "angle_wiimote": "12.05", "distance_leds_wiimote": "-0.5"})
    _, window = start_with_scene(desktop)
    assert window.topmost

    box = run_command(desktop, ID_SAVE_SETTINGS, "OK")
    assert box.text == "現在の設定をレジストリに保存しますか？"
    assert box.button_texts == ["OK", "Cancel"]
    wait_until(lambda: stored(desktop) is not None and "roty" in stored(desktop), 10,
               "the saved settings")

    assert stored(desktop) == {
        "mouse_trace": (REG_DWORD, 0), "track_head_by_wiimote": (REG_DWORD, 0),
        "alpha": (REG_DWORD, 1), "top_most": (REG_DWORD, 1), "nosound": (REG_DWORD, 1),
        "no_connect": (REG_DWORD, 0), "factor_size": (REG_DWORD, 10),
        "winx": (REG_DWORD, 300), "winy": (REG_DWORD, 200), "factor_aa": (REG_DWORD, 2),
        "distance_height_wiimote": (REG_SZ, "200"), "distance_depth_wiimote": (REG_SZ, "600"),
        "angle_wiimote": (REG_SZ, "12.05"), "height_display_wiimote": (REG_SZ, "305"),
        "distance_leds_wiimote": (REG_SZ, "-0.5"),
        "rotx": (REG_DWORD, 0), "roty": (REG_DWORD, 0),
    }
    assert desktop.registry.values(PENDING_KEY) is None


def test_save_stores_the_position_kept_on_screen(desktop):
    plant(desktop, {"winx": 900, "winy": 0xFFFFFFEC})
    start_with_scene(desktop)
    run_command(desktop, ID_SAVE_SETTINGS, "OK")
    wait_until(lambda: (stored(desktop) or {}).get("winx") == (REG_DWORD, 784), 10,
               "the clamped position in the registry")
    assert stored(desktop)["winy"] == (REG_DWORD, 0)


@pytest.mark.parametrize("save_by", ["tray save", "end of the session"])
def test_a_flag_set_only_in_the_registry_survives_a_save(desktop, save_by):
    # No menu item shows no_connect: only the user's own registry edit sets it.
    plant(desktop, {"no_connect": 1, "winx": 30})
    start_with_scene(desktop)
    if save_by == "tray save":
        run_command(desktop, ID_SAVE_SETTINGS, "OK")
    else:
        desktop.send_message(WM_ENDSESSION, 1, 0, class_name=WINDOW_CLASS)
    wait_until(lambda: "roty" in (stored(desktop) or {}), 10, "the saved settings")
    assert stored(desktop)["no_connect"] == (REG_DWORD, 1)


@pytest.mark.parametrize("command_id", [ID_SAVE_SETTINGS, ID_DELETE_SETTINGS])
def test_cancel_leaves_the_registry_untouched(desktop, command_id):
    plant(desktop, {"winx": 10, "factor_size": 15})
    start_with_scene(desktop)
    before = stored(desktop)
    run_command(desktop, command_id, "Cancel")
    with pytest.raises(HarnessTimeout):
        wait_until(lambda: stored(desktop) != before, 2, "a change of the registry")


def test_delete_removes_the_key(desktop):
    plant(desktop, {"winx": 10, "factor_size": 15})
    start_with_scene(desktop)
    box = run_command(desktop, ID_DELETE_SETTINGS, "OK")
    assert box.text == "レジストリ情報を削除しますか？"
    wait_until(lambda: stored(desktop) is None, 10, "the key to go")


def test_an_interrupted_save_is_completed_at_the_next_start(desktop):
    # A save writes the whole set beside the key first and marks it complete; a crash before it
    # reached the real key leaves the set there, and the next start finishes the hand-over.
    plant(desktop, {"winx": 10, "factor_size": 10})
    for name, value in {"winx": 200, "winy": 100, "factor_size": 15, "complete": 1}.items():
        desktop.registry.write_dword(PENDING_KEY, name, value)
    _, window = start_with_scene(desktop)
    assert (window.rect.left, window.rect.top, window.rect.width) == (200, 100, 360)
    assert desktop.registry.values(PENDING_KEY) is None
    assert stored(desktop)["winx"] == (REG_DWORD, 200)


def test_an_unfinished_pending_set_is_discarded(desktop):
    plant(desktop, {"winx": 10})
    desktop.registry.write_dword(PENDING_KEY, "winx", 500)  # no completion mark
    _, window = start_with_scene(desktop)
    assert window.rect.left == 10
    assert desktop.registry.values(PENDING_KEY) is None
