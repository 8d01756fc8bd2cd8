"""Head tracking with no Wii remote present: start-up says so and switches it off, and its
settings dialog (command 40015, which no menu item carries: another program, or a test, sends
it to the character window) shows the settings, takes new values and hands them on."""

from __future__ import annotations

import pytest

from harness import ROOT_COLOUR, WM_COMMAND, colour_near, wait_until

KEY = "Software\\Nimbet"
WINDOW_CLASS = "vurozirire"
ID_EXIT = 40002
ID_SAVE_SETTINGS = 40008
ID_HEAD_TRACKING = 40013
ID_HEAD_TRACKING_DIALOG = 40015
IDOK, IDCANCEL = 1, 2  # the dialog's buttons "OK" and "キャンセル"
NOT_FOUND_CAPTION = "Wii remote not found"
DIALOG_TITLE = "Wii リモコン ヘッドトラッキング設定"

# The dialog's controls: edits of the five parameters, and the sizes it shows.
DISPLAY_HEIGHT, REMOTE_HEIGHT, REMOTE_DEPTH, REMOTE_ANGLE, LED_DISTANCE = 1040, 1017, 1039, 1018, 1060
SCREEN_WIDTH, SCREEN_HEIGHT, DISPLAY_WIDTH_MM = 1044, 1045, 1049
WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH_MM, WINDOW_HEIGHT_MM = 1052, 1053, 1057, 1058


def start(desktop):
    (desktop.workdir / "data.glj").write_bytes(b"")
    return desktop.start_nimbet()


def dialog_texts(desktop) -> dict[int, str]:
    """The shown dialog's controls by id, once it is there."""
    def read():
        found, lines = desktop.probe("dialog-read", title=DIALOG_TITLE, timeout_ms=500)
        return {line["id"]: line["text"] for line in lines} if found else None

    return wait_until(read, 10, "the head-tracking dialog")


def open_dialog(desktop) -> dict[int, str]:
    desktop.post_message(WM_COMMAND, ID_HEAD_TRACKING_DIALOG, class_name=WINDOW_CLASS)
    return dialog_texts(desktop)


def close_dialog(desktop, button: int):
    desktop.press_message_box_button(DIALOG_TITLE, button)
    desktop.wait_for_window_gone(title=DIALOG_TITLE, timeout=10)


def answer_not_found(desktop, program):
    box = desktop.wait_for_message_box(NOT_FOUND_CAPTION, timeout=20, program=program)
    assert box.text == "Wii リモコンが見つかりません"
    assert box.button_texts == ["OK"]
    desktop.press_message_box_button(NOT_FOUND_CAPTION, "OK")


def test_start_up_without_a_remote_says_so_and_switches_head_tracking_off(desktop):
    desktop.registry.write_dword(KEY, "track_head_by_wiimote", 1)
    program = start(desktop)
    answer_not_found(desktop, program)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    # While head tracking is on, each frame shows the remote's view as a black panel in the
    # window's top left corner; switched off, the desktop shows through there.
    x, y = window.rect.left + 20, window.rect.top + 20
    wait_until(lambda: colour_near(desktop.pixel(x, y), ROOT_COLOUR), 10,
               "the desktop where the infrared panel would be")
    assert program.running


def test_switching_head_tracking_on_without_a_remote_says_so(desktop):
    program = start(desktop)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    desktop.post_message(WM_COMMAND, ID_HEAD_TRACKING, class_name=WINDOW_CLASS)
    answer_not_found(desktop, program)
    desktop.wait_for_window_gone(title=NOT_FOUND_CAPTION, timeout=10)
    assert program.running


def test_dialog_shows_the_settings_and_the_sizes(desktop):
    program = start(desktop)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    texts = open_dialog(desktop)
    assert {control: texts[control] for control in
            (DISPLAY_HEIGHT, LED_DISTANCE, REMOTE_DEPTH, REMOTE_HEIGHT, REMOTE_ANGLE)} == {
        DISPLAY_HEIGHT: "305", LED_DISTANCE: "135", REMOTE_DEPTH: "600", REMOTE_HEIGHT: "200",
        REMOTE_ANGLE: "30"}
    # The 1024 × 768 screen and the 240 × 320 window, in millimetres through the 305 mm height.
    assert {control: texts[control] for control in
            (SCREEN_WIDTH, SCREEN_HEIGHT, DISPLAY_WIDTH_MM, WINDOW_WIDTH, WINDOW_HEIGHT,
             WINDOW_WIDTH_MM, WINDOW_HEIGHT_MM)} == {
        SCREEN_WIDTH: "1024", SCREEN_HEIGHT: "768", DISPLAY_WIDTH_MM: "406.666656",
        WINDOW_WIDTH: "240", WINDOW_HEIGHT: "320", WINDOW_WIDTH_MM: "95.3125",
        WINDOW_HEIGHT_MM: "127.083335"}
    close_dialog(desktop, IDCANCEL)


def test_the_dialog_asked_for_again_stays_one_and_the_program_still_ends(desktop):
    program = start(desktop)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    open_dialog(desktop)
    # Sent rather than posted, so that it has been handled when the answer comes: the open
    # dialog's own message loop hands it to the character window.
    desktop.send_message(WM_COMMAND, ID_HEAD_TRACKING_DIALOG, class_name=WINDOW_CLASS)
    assert len(desktop.find_windows(title=DIALOG_TITLE)) == 1
    close_dialog(desktop, IDCANCEL)
    desktop.post_message(WM_COMMAND, ID_EXIT, class_name=WINDOW_CLASS)
    assert program.wait(timeout=15) == 0


NEW_VALUES = {DISPLAY_HEIGHT: "250", LED_DISTANCE: "120.5", REMOTE_DEPTH: "12.05",
              REMOTE_HEIGHT: "-40", REMOTE_ANGLE: "15"}
STORED_NAMES = {DISPLAY_HEIGHT: "height_display_wiimote", LED_DISTANCE: "distance_leds_wiimote",
                REMOTE_DEPTH: "distance_depth_wiimote", REMOTE_HEIGHT: "distance_height_wiimote",
                REMOTE_ANGLE: "angle_wiimote"}


def enter(desktop, values: dict[int, str]):
    for control, text in values.items():
        desktop.probe("dialog-set", title=DIALOG_TITLE, id=control, text=text)


@pytest.mark.time_limit(180)
def test_dialog_takes_new_values_which_are_saved_and_shown_again(desktop):
    program = start(desktop)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    open_dialog(desktop)
    enter(desktop, NEW_VALUES)
    # A new display height shows at once as new millimetre sizes.
    assert dialog_texts(desktop)[DISPLAY_WIDTH_MM] == "333.333343"
    close_dialog(desktop, IDOK)

    shown_again = open_dialog(desktop)
    assert {control: shown_again[control] for control in NEW_VALUES} == NEW_VALUES
    enter(desktop, {DISPLAY_HEIGHT: "999", REMOTE_ANGLE: "7"})
    close_dialog(desktop, IDCANCEL)  # changes nothing
    after_cancel = open_dialog(desktop)
    assert {control: after_cancel[control] for control in NEW_VALUES} == NEW_VALUES
    close_dialog(desktop, IDCANCEL)

    # The dialog writes no registry value; the save command writes what it took.
    assert desktop.registry.read(KEY, "height_display_wiimote") is None
    desktop.post_message(WM_COMMAND, ID_SAVE_SETTINGS, class_name=WINDOW_CLASS)
    desktop.wait_for_message_box("Registry", timeout=10, program=program)
    desktop.press_message_box_button("Registry", "OK")
    wait_until(lambda: desktop.registry.read(KEY, "angle_wiimote") is not None, 10,
               "the saved settings")
    assert {control: desktop.registry.read(KEY, name).text
            for control, name in STORED_NAMES.items()} == NEW_VALUES
