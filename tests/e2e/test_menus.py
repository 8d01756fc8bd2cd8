"""The menus in a person's hands: the tray icon's menu and the Ctrl + right-click popup menu,
opened with the mouse and driven with the keyboard, and what each command visibly does: pause,
play and stop, always on top, transparency, the frame rate, the display size and anti-aliasing
(the window is made again), the costume submenu, the start-up shortcut, the about box and exit.
Also the progress window of a slow scene, and the settings kept when Windows ends the session."""

from __future__ import annotations

import time
from pathlib import Path

import pytest

from characters import CHARACTER, FIXTURE_CHARACTER
from harness import (COMPOSITOR_ROOT_COLOUR, ROOT_COLOUR, WM_COMMAND, WM_ENDSESSION,
                     HarnessTimeout, Rect, colour_near, wait_until, windows_path)
from test_input import (KEY, SETTLE, START, WINDOW_CLASS, character_picture, on_screen,
                        start_character)

MENU_CLASS = "#32768"
TRAY_TITLE = "Wine System Tray"
ICON_ORANGE = (0xF0, 0x80, 0x30)
ID_SAVE_SETTINGS = 40008

# Keys from the first item (Home) to each tray menu item; the separators are skipped.
TRAY = {
    "about": [],
    "pause": ["Down"],
    "quiet": ["Down"] * 2,
    "top most": ["Down"] * 3,
    "translucent": ["Down"] * 4,
    "follow mouse": ["Down"] * 5,
    "anti-aliasing": ["Down"] * 6 + ["Right"],
    "display size": ["Down"] * 7 + ["Right"],
    "shortcut": ["Down"] * 8,
    "save": ["Down"] * 9,
    "exit": ["Down"] * 11,
    # The desktop submenu, the menu's last item, and its items.
    "click-through": ["End", "Right"],
    "hide for full screen": ["End", "Right", "Down"],
}
# The same for the popup menu: Play, Stop, the frame rates and the costume submenu.
POPUP = {
    "play": [],
    "stop": ["Down"],
    "10fps": ["Down"] * 2 + ["Right"],
    "60fps": ["Down"] * 2 + ["Right", "End"],
    "costume": ["Down"] * 3 + ["Right"],
}


# [SECTION] Driving the menus

def tray_icon_point(desktop):
    """Where the character's orange icon shows in Wine's tray window."""
    tray = desktop.wait_for_window(title=TRAY_TITLE, timeout=10).rect
    picture = desktop.screenshot_rect(tray)
    for y in range(tray.height):
        for x in range(tray.width):
            if colour_near(picture.getpixel((x, y)), ICON_ORANGE, 24):
                return tray.left + x, tray.top + y
    raise AssertionError("the tray window shows no icon of the character")


def open_tray_menu(desktop, program):
    """Clicks the character's icon in Wine's tray window and returns the menu shown."""
    desktop.click(*tray_icon_point(desktop))
    return desktop.wait_for_window(MENU_CLASS, program=program)


def open_popup_menu(desktop, program, rect, character=CHARACTER):
    desktop.click(*on_screen(rect, character.solid_points[0]), button=3, holding="ctrl")
    return desktop.wait_for_window(MENU_CLASS, program=program)


def choose(desktop, menu, keys):
    """Selects an item of the open menu with the keyboard and chooses it. The pointer rests on
    the menu's border, where it selects no item, and Home starts from the first one."""
    desktop.press_keys("Home", *keys, "Return", at=(menu.rect.left + 1, menu.rect.top + 1))
    desktop.wait_for_window_gone(MENU_CLASS, timeout=10)


def from_tray(desktop, program, item):
    choose(desktop, open_tray_menu(desktop, program), TRAY[item])


def from_popup(desktop, program, rect, item, character=CHARACTER):
    choose(desktop, open_popup_menu(desktop, program, rect, character), POPUP[item])


def moving(desktop, rect, program, seconds=1.0):
    """Whether the character's picture changes within the time."""
    first = character_picture(desktop, rect, program)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(0.2)
        if character_picture(desktop, rect, program) != first:
            return True
    return False


# [SECTION] Playing

def test_the_popup_menu_stops_and_plays_the_animation(desktop):
    program, rect = start_character(desktop)
    assert moving(desktop, rect, program)
    from_popup(desktop, program, rect, "stop")
    time.sleep(SETTLE)
    assert not moving(desktop, rect, program)
    from_popup(desktop, program, rect, "play")
    assert moving(desktop, rect, program)


def test_the_tray_icon_menu_pauses_and_resumes(desktop):
    program, rect = start_character(desktop)
    from_tray(desktop, program, "pause")
    time.sleep(SETTLE)
    assert not moving(desktop, rect, program)
    from_tray(desktop, program, "pause")
    assert moving(desktop, rect, program)


def test_always_on_top_follows_the_menu(desktop):
    program, _ = start_character(desktop)

    def on_top():
        return desktop.find_windows(WINDOW_CLASS)[0].topmost

    # The scene's start-up line decides the first state; each choice turns it round.
    first = on_top()
    from_tray(desktop, program, "top most")
    wait_until(lambda: on_top() != first, 5, "the window to change its place in the z-order")
    from_tray(desktop, program, "top most")
    wait_until(lambda: on_top() == first, 5, "the window back in its first place")


def test_translucent_blends_the_character_with_the_desktop(composited_desktop):
    desktop = composited_desktop
    program, rect = start_character(desktop)
    desktop.press_keys("space", at=rect.center)  # hold one picture
    point = on_screen(rect, CHARACTER.solid_points[1])
    time.sleep(SETTLE)
    opaque = desktop.pixel(*point)
    from_tray(desktop, program, "translucent")
    blended = wait_until(lambda: (lambda p: p if p != opaque else None)(desktop.pixel(*point)),
                         5, "the character to turn translucent")
    # Every channel moves half way or so towards the grey desktop.
    for channel, grey in zip(range(3), COMPOSITOR_ROOT_COLOUR):
        assert abs(blended[channel] - grey) < abs(opaque[channel] - grey) or \
            opaque[channel] == grey
    from_tray(desktop, program, "translucent")
    wait_until(lambda: desktop.pixel(*point) == opaque, 5, "the character to be opaque again")


def test_quiet_and_mouse_following_are_saved_as_the_menu_shows_them(desktop):
    program, _ = start_character(desktop)
    desktop.registry.delete_key(KEY)
    from_tray(desktop, program, "quiet")
    from_tray(desktop, program, "follow mouse")
    from_tray(desktop, program, "save")
    desktop.wait_for_message_box("Registry", program=program)
    desktop.press_message_box_button("Registry", "OK")
    wait_until(lambda: desktop.registry.values(KEY), 10, "the saved settings")
    assert desktop.registry.read(KEY, "nosound").dword == 1
    assert desktop.registry.read(KEY, "mouse_trace").dword == 1
    # The other flags of the menu are as they were.
    assert desktop.registry.read(KEY, "alpha").dword == 0


# [SECTION] Frame rate

def picture_changes_per_second(desktop, rect: Rect, seconds=2.0):
    """How often the window's picture changes, read from the X server as fast as it allows.
    Changes closer than 25 ms together count once: without a compositor Wine may show a new
    frame's shape and its colours one after the other."""
    previous = desktop.grab_rect(rect).tobytes()
    last_change = None
    changes = 0
    start = time.monotonic()
    while (now := time.monotonic()) - start < seconds:
        picture = desktop.grab_rect(rect).tobytes()
        if picture != previous:
            if last_change is None or now - last_change >= 0.025:
                changes += 1
            last_change = now
            previous = picture
    return changes / seconds


def test_the_frame_rate_menu_sets_how_many_frames_are_drawn(desktop, record_property):
    # The fixture's arm swings all the time: every animation frame looks different.
    program, rect = start_character(desktop, FIXTURE_CHARACTER)
    from_popup(desktop, program, rect, "10fps", FIXTURE_CHARACTER)
    time.sleep(SETTLE)
    slow = picture_changes_per_second(desktop, rect)
    from_popup(desktop, program, rect, "60fps", FIXTURE_CHARACTER)
    time.sleep(SETTLE)
    fast = picture_changes_per_second(desktop, rect)
    record_property("pictures per second at 10 fps and 60 fps", (slow, fast))
    assert 5 <= slow <= 11
    assert fast >= 1.5 * slow


# [SECTION] Window rebuild

def test_a_display_size_makes_the_window_again_at_that_size(desktop):
    program, rect = start_character(desktop)
    first = desktop.find_windows(WINDOW_CLASS)[0]
    from_tray(desktop, program, "display size")  # the first entry: half the base size

    def half_size_window():
        windows = desktop.find_windows(WINDOW_CLASS)
        if windows and windows[0].visible and windows[0].rect.width == rect.width // 2:
            return windows[0]
        return None

    window = wait_until(half_size_window, 15, "the half-size window")
    assert window.hwnd != first.hwnd
    assert (window.rect.left, window.rect.top) == START
    assert window.rect.height == rect.height // 2
    # The scene is still there, drawn at the new size.
    wait_until(lambda: len([p for p in character_picture(desktop, window.rect, program)
                            if p != ROOT_COLOUR]) > window.rect.width * window.rect.height // 10,
               10, "the character drawn in the new window")
    assert program.running


def test_another_anti_aliasing_level_makes_the_window_again(desktop):
    program, rect = start_character(desktop)
    first = desktop.find_windows(WINDOW_CLASS)[0]
    from_tray(desktop, program, "anti-aliasing")  # "なし", while the default is the most

    def new_window():
        windows = desktop.find_windows(WINDOW_CLASS)
        return windows[0] if windows and windows[0].hwnd != first.hwnd else None

    window = wait_until(new_window, 15, "the window made again")
    assert window.rect == rect
    inside = on_screen(rect, CHARACTER.solid_points[0])
    wait_until(lambda: desktop.pixel(*inside) != ROOT_COLOUR, 10, "the character drawn again")


# [SECTION] Costumes

def star_pin_pixels(desktop, rect, program):
    """The pixels of the default character's gold star pin, the only yellow she wears."""
    return len([p for p in character_picture(desktop, rect, program)
                if p[0] > 200 and p[1] > 170 and p[2] < 120])


def test_a_costume_item_hides_and_shows_its_meshes(desktop, artifacts):
    # The right press that opens the menu also picks the part under it, which may start an
    # action: the pin's own colour shows whether she wears it, whatever her pose.
    program, rect = start_character(desktop)
    desktop.press_keys("space", at=rect.center)  # hold one picture
    wait_until(lambda: star_pin_pixels(desktop, rect, program) > 20, 5, "the pin worn")
    costume_last_item = POPUP["costume"] + ["End"]  # the star pin, worn at the start
    choose(desktop, open_popup_menu(desktop, program, rect), costume_last_item)
    wait_until(lambda: star_pin_pixels(desktop, rect, program) == 0, 5, "the pin to come off")
    desktop.screenshot_rect(rect).save(artifacts / "without_the_pin.png")
    choose(desktop, open_popup_menu(desktop, program, rect), costume_last_item)
    wait_until(lambda: star_pin_pixels(desktop, rect, program) > 20, 5, "the pin to be back")


# [SECTION] The program

def test_the_start_up_shortcut_is_added_and_removed(desktop):
    program, _ = start_character(desktop)
    prefix = Path(desktop.env["WINEPREFIX"])

    def shortcut():
        # Wine names the folder "StartUp".
        found = [link for link in (prefix / "drive_c" / "users").rglob("Nimbet.lnk")
                 if link.parent.name.lower() == "startup"]
        return found[0] if found else None

    assert shortcut() is None
    from_tray(desktop, program, "shortcut")
    link = wait_until(shortcut, 10, "Nimbet.lnk in the Startup folder")
    data = link.read_bytes()
    scene = CHARACTER.command_line or "data.glj"
    assert scene.encode("ascii") in data or scene.encode("utf-16-le") in data
    assert b"Nimbet.exe" in data or "Nimbet.exe".encode("utf-16-le") in data
    # Read back as the shell shows it: the Japanese description intact although the ANSI code
    # page here is 1252, not Japanese.
    found, lines = desktop.probe("link-read", path=windows_path(link))
    assert found
    assert lines[0]["description"] == "Nimbetへのショートカット"
    assert lines[0]["arguments"] == scene
    assert lines[0]["working_directory"].lower() == windows_path(desktop.workdir).lower()
    # No Nimbet.exe in the working directory: the link starts the program that made it.
    assert lines[0]["target"].lower() == windows_path(desktop.build_dir / "Nimbet.exe").lower()
    from_tray(desktop, program, "shortcut")
    wait_until(lambda: shortcut() is None, 10, "the shortcut to go")


def test_the_about_box_and_exit(desktop):
    program, _ = start_character(desktop)
    from_tray(desktop, program, "about")
    box = desktop.wait_for_message_box("About...", program=program)
    assert "Nimbet 2008冬 Version" in box.text
    assert "スペースキーで動作停止" in box.text
    desktop.press_message_box_button("About...", "OK")
    desktop.wait_for_window_gone(title="About...", timeout=10)
    from_tray(desktop, program, "exit")
    assert program.wait(timeout=15) == 0


# [SECTION] Start-up and session end

def slow_scene(workdir: Path) -> None:
    """The fixture with a mesh of many vertices and no faces: nothing more to see, a scene that
    takes a second or more to read (a scene read in under a quarter of a second shows no
    progress window)."""
    FIXTURE_CHARACTER.install(workdir)
    scene = workdir / FIXTURE_CHARACTER.command_line
    filler = "".join(f" v {i % 97} {i % 89} {i % 83}\n" for i in range(2_000_000))
    scene.write_text(scene.read_text(encoding="ascii") + "mesh filler World\n" + filler,
                     encoding="ascii")


def test_the_progress_window_shows_while_a_large_scene_loads(desktop):
    slow_scene(desktop.workdir)
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    title = "Nimbet 3D, 2008 Winter Version."
    progress = desktop.wait_for_window(title=title, program=program, timeout=10)
    assert progress.rect.center[0] in range(512 - 2, 512 + 3)  # centred on the screen
    # Closed before the character's window is made, so it never stands over the character.
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=60, visible=None)
    assert not desktop.find_windows(title=title)


@pytest.mark.parametrize("saved_before", [True, False])
def test_the_end_of_the_session_keeps_saved_settings_up_to_date(desktop, saved_before):
    program, rect = start_character(desktop)
    desktop.registry.delete_key(KEY)
    if saved_before:
        desktop.post_message(WM_COMMAND, ID_SAVE_SETTINGS, class_name=WINDOW_CLASS)
        desktop.wait_for_message_box("Registry", program=program)
        desktop.press_message_box_button("Registry", "OK")
        wait_until(lambda: desktop.registry.values(KEY), 10, "the saved settings")
    start = on_screen(rect, CHARACTER.solid_points[0])
    desktop.drag(start, (start[0] + 40, start[1] + 30))
    wait_until(lambda: desktop.window_rect(WINDOW_CLASS).left == rect.left + 40, 5, "the move")

    desktop.send_message(WM_ENDSESSION, 1, 0, class_name=WINDOW_CLASS)
    if saved_before:
        wait_until(lambda: desktop.registry.read(KEY, "winx").dword == rect.left + 40, 5,
                   "the new position saved")
        assert desktop.registry.read(KEY, "winy").dword == rect.top + 30
    else:
        with pytest.raises(HarnessTimeout):
            wait_until(lambda: desktop.registry.values(KEY), 2, "settings nobody saved")
