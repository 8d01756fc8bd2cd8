"""Manners on a real desktop: click-through, switched from the tray's desktop submenu and with the
hot key Ctrl+Alt+N, kept with the settings, and the fade while the pointer is over the
character; stepping aside while a full-screen program is in front."""

from __future__ import annotations

import time

from characters import CHARACTER
from harness import COMPOSITOR_ROOT_COLOUR, ROOT_COLOUR, SCREEN_SIZE, colour_near, wait_until
from harness.process_cost import cpu_per_second, linux_pid
from test_harness import show_window
from test_input import BALLOON_CLASS, KEY, START, WINDOW_CLASS, on_screen, start_character
from test_menus import ID_SAVE_SETTINGS, from_tray
from test_settings import run_command

WS_EX_TRANSPARENT = 0x20
BENEATH = "beneath-the-character"


def clicks_pass_through(desktop) -> bool:
    return bool(desktop.find_windows(WINDOW_CLASS)[0].ex_style & WS_EX_TRANSPARENT)


def window_left_top(desktop, class_name, title=None):
    rect = desktop.window_rect(class_name, title)
    return rect.left, rect.top


def test_clicks_fall_to_the_window_below_until_the_hot_key_switches_it_off(desktop):
    beneath = show_window(desktop, BENEATH, x=START[0], y=START[1], width=240, height=320,
                          colour=0x3060C0)
    desktop.wait_for_window("NimbetProbeWindow", BENEATH, program=beneath)
    desktop.registry.write_dword(KEY, "click_through", 1)
    program, rect = start_character(desktop)
    assert clicks_pass_through(desktop)

    # The drag lands on the window beneath the character's pixels, which moves; she stays.
    point = on_screen(rect, CHARACTER.solid_points[0])
    desktop.drag(point, (point[0] + 40, point[1] + 30))
    wait_until(lambda: window_left_top(desktop, "NimbetProbeWindow", BENEATH)
               == (START[0] + 40, START[1] + 30), 5, "the window beneath to move")
    assert window_left_top(desktop, WINDOW_CLASS) == START

    # Wine sees keys only while the pointer is over one of its windows.
    desktop.press_keys("ctrl+alt+n", at=point)
    wait_until(lambda: not clicks_pass_through(desktop), 5, "click-through to be off")
    desktop.drag(point, (point[0] + 40, point[1] + 30))
    wait_until(lambda: window_left_top(desktop, WINDOW_CLASS) == (START[0] + 40, START[1] + 30),
               5, "the character to move")

    desktop.press_keys("ctrl+alt+n", at=(point[0] + 40, point[1] + 30))
    wait_until(lambda: clicks_pass_through(desktop), 5, "click-through to be on again")


def switch_and_save(desktop, program, tray_item: str, value_name: str) -> int:
    """Switches the tray item away from its default, saves the settings and gives the value the
    save stored: the desktop switches are stored only away from their defaults, and only by a
    save."""
    from_tray(desktop, program, tray_item)
    assert desktop.registry.read(KEY, value_name) is None
    run_command(desktop, ID_SAVE_SETTINGS, "OK")
    wait_until(lambda: desktop.registry.read(KEY, value_name) is not None, 10, "the saved switch")
    return desktop.registry.read(KEY, value_name).dword


def test_the_tray_switch_is_saved_with_the_settings_and_read_at_start(desktop):
    program, _ = start_character(desktop)
    assert not clicks_pass_through(desktop)
    assert switch_and_save(desktop, program, "click-through", "click_through") == 1
    assert clicks_pass_through(desktop)
    program.kill()

    start_character(desktop)
    assert clicks_pass_through(desktop)


def test_the_character_fades_while_the_pointer_is_over_it(composited_wine_desktop, tmp_path):
    desktop = composited_wine_desktop
    desktop.begin_test(tmp_path)
    try:
        desktop.registry.write_dword(KEY, "click_through", 1)
        _, rect = start_character(desktop)
        point = on_screen(rect, CHARACTER.solid_points[0])
        desktop.move_mouse(rect.right + 50, rect.bottom + 50)
        whole = desktop.pixel(*point)
        assert not colour_near(whole, COMPOSITOR_ROOT_COLOUR)

        def faded():
            shown = desktop.pixel(*point)
            return colour_near(shown, COMPOSITOR_ROOT_COLOUR, 80) and shown != whole

        desktop.move_mouse(*point)
        wait_until(faded, 5, "the character to fade under the pointer")
        desktop.move_mouse(rect.right + 50, rect.bottom + 50)
        wait_until(lambda: colour_near(desktop.pixel(*point), whole, 24), 5,
                   "the character whole again")
    finally:
        desktop.end_test()


# [SECTION] Full-screen programs

FILM = "a-film-on-the-whole-screen"


def character_shown(desktop) -> bool:
    return desktop.find_windows(WINDOW_CLASS)[0].visible


def show_film(desktop, height=SCREEN_SIZE[1]):
    film = show_window(desktop, FILM, x=0, y=0, width=SCREEN_SIZE[0], height=height,
                       colour=0x202020)
    desktop.wait_for_window("NimbetProbeWindow", FILM, program=film)
    return film


def test_a_full_screen_program_in_front_hides_the_character_until_it_leaves(desktop):
    program, rect = start_character(desktop)
    point = on_screen(rect, CHARACTER.solid_points[0])
    mascot = linux_pid("Nimbet.exe", desktop.env["WINEPREFIX"])
    animating = cpu_per_second({"mascot": mascot}, 2)["mascot"]

    # A window that leaves a row of the screen free is no full-screen program.
    almost = show_film(desktop, height=SCREEN_SIZE[1] - 1)
    time.sleep(1.5)
    assert character_shown(desktop)
    almost.kill()

    film = show_film(desktop)
    wait_until(lambda: not character_shown(desktop), 5, "the character to step aside")
    assert not [w for w in desktop.find_windows(BALLOON_CLASS)
                if w.pid == program.pid and w.visible]
    time.sleep(1)
    hidden = cpu_per_second({"mascot": mascot}, 3)["mascot"]
    # Drawing nothing, it costs what it costs paused: a small part of animating.
    assert hidden < 0.05 and hidden < animating / 5, (hidden, animating)

    film.kill()
    wait_until(lambda: character_shown(desktop), 5, "the character to come back")
    wait_until(lambda: desktop.pixel(*point) != ROOT_COLOUR, 5, "the character drawn again")


def test_the_tray_switch_keeps_the_character_in_front_of_full_screen_programs(desktop):
    program, _ = start_character(desktop)
    assert switch_and_save(desktop, program, "hide for full screen", "hide_for_full_screen") == 0
    program.kill()

    start_character(desktop)
    show_film(desktop)
    time.sleep(1.5)
    assert character_shown(desktop)


# [SECTION] Scale

DESKTOP_SETTINGS = "Control Panel\\Desktop"


def test_at_a_scale_of_150_percent_the_window_and_balloon_are_half_as_large_again(desktop):
    desktop.registry.write_dword(DESKTOP_SETTINGS, "LogPixels", 144)
    try:
        desktop.registry.write_dword(KEY, "winx", START[0])
        desktop.registry.write_dword(KEY, "winy", START[1])
        CHARACTER.install(desktop.workdir)
        program = desktop.start_nimbet(CHARACTER.command_line)
        rect = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20).rect
        assert (rect.width, rect.height) == (360, 480)
        # Drawn at the new size: the points the character covers at 100% cover it scaled too.
        inside = [(rect.left + x * 3 // 2, rect.top + y * 3 // 2)
                  for x, y in CHARACTER.solid_points]
        wait_until(lambda: all(desktop.pixel(*p) != ROOT_COLOUR for p in inside), 20,
                   "the character drawn at 150%")
        # The greeting's balloon: its tail, 32 pixels at 100%, is 48.
        tail = desktop.wait_for_window(BALLOON_CLASS, "balloon", program=program).rect
        assert (tail.width, tail.height) == (48, 48)
    finally:
        desktop.registry.write_dword(DESKTOP_SETTINGS, "LogPixels", 96)
