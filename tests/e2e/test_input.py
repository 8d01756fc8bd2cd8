"""The character window in a person's hands: a left drag moves it, a right drag turns the
character, a double-click on a part while paused selects its joint and a left drag poses it, and
the keys pause, step, rewind and end the program."""

from __future__ import annotations

import time

import pytest

from characters import CHARACTER, FIXTURE_CHARACTER
from harness import ROOT_COLOUR, WM_COMMAND, Rect, wait_until

KEY = "Software\\Nimbet"
WINDOW_CLASS = "vurozirire"
BALLOON_CLASS = "messagebox"
ID_SAVE_SETTINGS = 40008
START = (300, 300)  # the window's place at start-up: the balloon has room to its right
SETTLE = 0.4        # seconds for a key or drag to show
DOUBLE_CLICK_TIME = 0.5  # the system's, at its default


def start_character(desktop, character=CHARACTER):
    """Starts the character at START and waits until it is drawn."""
    desktop.registry.write_dword(KEY, "winx", START[0])
    desktop.registry.write_dword(KEY, "winy", START[1])
    character.install(desktop.workdir)
    program = desktop.start_nimbet(character.command_line)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    rect = window.rect
    inside = [(rect.left + x, rect.top + y) for x, y in character.solid_points]
    wait_until(lambda: all(desktop.pixel(*p) != ROOT_COLOUR for p in inside), 20,
               "the character's first frame")
    return program, rect


def on_screen(rect: Rect, point):
    return rect.left + point[0], rect.top + point[1]


def character_picture(desktop, rect: Rect, program):
    """The window's pixels as a list, with the balloon's windows (which may come and go beside
    and over the character) blacked out."""
    image = desktop.screenshot_rect(rect)
    for balloon in desktop.find_windows(class_name=BALLOON_CLASS):
        if balloon.pid == program.pid:
            b = balloon.rect
            image.paste((0, 0, 0), (b.left - rect.left, b.top - rect.top,
                                    b.right - rect.left, b.bottom - rect.top))
    return list(image.getdata())


def pause(desktop, rect, program):
    """Presses space over the character and returns the paused picture."""
    desktop.press_keys("space", at=rect.center)
    time.sleep(SETTLE)
    return character_picture(desktop, rect, program)


def test_a_left_drag_moves_the_window_and_its_balloon_by_the_dragged_distance(desktop):
    program, rect = start_character(desktop)
    balloon = desktop.wait_for_window(BALLOON_CLASS, "message", program=program).rect
    start = on_screen(rect, CHARACTER.solid_points[0])
    desktop.drag(start, (start[0] + 70, start[1] - 45))

    def moved_window():
        now = desktop.window_rect(WINDOW_CLASS)
        return now if now != rect else None

    moved = wait_until(moved_window, 5, "the window to move")
    assert (moved.left, moved.top, moved.width) == (rect.left + 70, rect.top - 45, rect.width)
    followed = desktop.find_windows(BALLOON_CLASS, "message")[0].rect
    assert (followed.left, followed.top) == (balloon.left + 70, balloon.top - 45)

    # The start position was planted in the registry: only a new key shows the save.
    desktop.registry.delete_key(KEY)
    desktop.post_message(WM_COMMAND, ID_SAVE_SETTINGS, class_name=WINDOW_CLASS)
    desktop.wait_for_message_box("Registry", program=program)
    desktop.press_message_box_button("Registry", "OK")
    saved = wait_until(lambda: desktop.registry.values(KEY), 10, "the saved settings")
    assert (saved["winx"].dword, saved["winy"].dword) == (moved.left, moved.top)


def test_a_right_drag_turns_the_character_where_it_stands(desktop):
    program, rect = start_character(desktop)
    before = pause(desktop, rect, program)
    start = on_screen(rect, CHARACTER.solid_points[0])
    desktop.drag(start, (start[0] + 60, start[1] + 20), button=3)
    time.sleep(SETTLE)
    assert desktop.window_rect(WINDOW_CLASS) == rect
    assert character_picture(desktop, rect, program) != before


def test_space_pauses_and_resumes_the_animation(desktop):
    program, rect = start_character(desktop)
    paused = pause(desktop, rect, program)
    time.sleep(0.6)
    assert character_picture(desktop, rect, program) == paused

    desktop.press_keys("space", at=rect.center)
    shots = []
    for _ in range(3):
        time.sleep(0.3)
        shots.append(character_picture(desktop, rect, program))
    assert any(a != b for a, b in zip(shots, shots[1:]))


def test_comma_and_period_step_one_frame_and_q_goes_back_to_the_start_while_paused(desktop):
    # The fixture: its sign changes colour with every frame whatever the joints do, and a frame
    # looks the same however it was reached. (The default character's start frame, redrawn
    # after other frames, can differ by some edge pixels.)
    program, rect = start_character(desktop, FIXTURE_CHARACTER)
    pause(desktop, rect, program)

    def after(*keys):
        desktop.press_keys(*keys, at=rect.center)
        time.sleep(SETTLE)
        return character_picture(desktop, rect, program)

    first = after("q")
    assert after("comma") == first  # nothing before the start frame
    # The joints keep the pose they were held in; the sign's colour shows the frame.
    forward = after("period")
    assert forward != first
    assert after("comma") == first
    assert after("period") == forward
    after("period", "period", "period")
    assert after("q") == first
    time.sleep(0.5)
    assert character_picture(desktop, rect, program) == first  # "q" leaves it held


def test_a_double_click_while_paused_selects_a_joint_that_a_left_drag_then_poses(desktop):
    assert CHARACTER.posable_part, f"{CHARACTER.name} names no posable part"
    program, rect = start_character(desktop)
    paused = pause(desktop, rect, program)
    part = on_screen(rect, CHARACTER.posable_part)

    # A single press is a window drag as always; it does not select.
    desktop.click(*part)
    time.sleep(DOUBLE_CLICK_TIME + 0.3)
    desktop.click(*part, repeat=2)
    time.sleep(SETTLE)
    desktop.drag(part, (part[0] + 40, part[1] + 20))
    time.sleep(SETTLE)
    assert desktop.window_rect(WINDOW_CLASS) == rect
    assert character_picture(desktop, rect, program) != paused

    # Space lets go of the joint: the next left drag moves the window again.
    desktop.press_keys("space", at=rect.center)
    start = on_screen(rect, CHARACTER.solid_points[0])
    desktop.drag(start, (start[0] + 30, start[1] + 30))
    wait_until(lambda: desktop.window_rect(WINDOW_CLASS).left == rect.left + 30, 5,
               "the window to move")


def test_escape_ends_the_program(desktop):
    program, rect = start_character(desktop)
    desktop.press_keys("Escape", at=rect.center)
    assert program.wait(timeout=15) == 0


TRAY_NOTIFICATION = 0x400 + 1  # WM_USER + 1, the mouse message in lParam
WM_LBUTTONDOWN = 0x201
WM_LBUTTONDBLCLK = 0x203
MENU_CLASS = "#32768"


def test_the_tray_icon_opens_its_menu_and_a_double_click_hides_and_shows_the_character(desktop):
    program, rect = start_character(desktop)
    desktop.post_message(TRAY_NOTIFICATION, 0, WM_LBUTTONDOWN, class_name=WINDOW_CLASS)
    desktop.wait_for_window(MENU_CLASS, program=program)
    desktop.click(5, 5)  # elsewhere: the menu closes
    desktop.wait_for_window_gone(MENU_CLASS, timeout=10)

    def character_visible():
        return desktop.find_windows(WINDOW_CLASS)[0].visible

    desktop.post_message(TRAY_NOTIFICATION, 0, WM_LBUTTONDBLCLK, class_name=WINDOW_CLASS)
    wait_until(lambda: not character_visible(), 5, "the character to hide")
    desktop.post_message(TRAY_NOTIFICATION, 0, WM_LBUTTONDBLCLK, class_name=WINDOW_CLASS)
    wait_until(character_visible, 5, "the character to show again")
    # Shown, drawn and playing again.
    shots = []
    for _ in range(3):
        time.sleep(0.3)
        shots.append(character_picture(desktop, rect, program))
    assert any(a != b for a, b in zip(shots, shots[1:]))
    assert len([p for p in shots[-1] if p != ROOT_COLOUR]) > rect.width * rect.height // 10
