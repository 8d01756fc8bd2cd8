"""Manners on a real desktop: click-through, switched from the tray's desktop submenu and with the
hot key Ctrl+Alt+N, kept with the settings, and the fade while the pointer is over the
character."""

from __future__ import annotations

from characters import CHARACTER
from harness import COMPOSITOR_ROOT_COLOUR, colour_near, wait_until
from test_harness import show_window
from test_input import KEY, START, WINDOW_CLASS, on_screen, start_character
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


def test_the_tray_switch_is_saved_with_the_settings_and_read_at_start(desktop):
    program, _ = start_character(desktop)
    assert not clicks_pass_through(desktop)
    from_tray(desktop, program, "click-through")
    wait_until(lambda: clicks_pass_through(desktop), 5, "click-through to be on")
    # Off by default, it is stored only once it is on.
    assert desktop.registry.read(KEY, "click_through") is None
    run_command(desktop, ID_SAVE_SETTINGS, "OK")
    wait_until(lambda: desktop.registry.read(KEY, "click_through") is not None, 10,
               "the saved switch")
    assert desktop.registry.read(KEY, "click_through").dword == 1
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
