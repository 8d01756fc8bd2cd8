"""The character talks in its speech balloon: the one-shot greeting after launch, the script of a
part the user right-clicks, and the notice of new mail another program reports."""

from __future__ import annotations

import struct
import time

from characters import CHARACTER
from harness import HarnessTimeout, Rect, wait_until

KEY = "Software\\Nimbet"
WINDOW_CLASS = "vurozirire"
BALLOON_CLASS = "messagebox"
WM_USER = 0x400
NEW_MAIL = WM_USER + 5
MAIL_COUNT_AT_START = 110
START = (300, 300)    # the window's place: the balloon goes to its right, in full view
TEXT_INSET = 6        # the box's outline and round corners stay outside this margin
# An empty box has none; the shortest line a part says ("えへへ…", 64 × 24) darkens about 40.
SOME_TEXT_PIXELS = 20
# The balloon starts this far into the character window: 0.7 in single precision, just below it.
RIGHT_OFFSET = struct.unpack("f", struct.pack("f", 0.7))[0]


def start_character(desktop):
    desktop.registry.write_dword(KEY, "winx", START[0])
    desktop.registry.write_dword(KEY, "winy", START[1])
    CHARACTER.install(desktop.workdir)
    program = desktop.start_nimbet(CHARACTER.command_line)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    return program, window.rect


def shown_balloon(desktop, program, timeout=10):
    return desktop.wait_for_window(BALLOON_CLASS, "message", program=program, timeout=timeout)


def wait_for_balloon_hidden(desktop, timeout=30):
    wait_until(lambda: not any(w.visible for w in desktop.find_windows(BALLOON_CLASS, "message")),
               timeout, "the balloon to hide")


def text_pixels(image) -> int:
    """Dark pixels inside the white box: the text's (the outline runs outside the margin)."""
    width, height = image.size
    return sum(1 for y in range(TEXT_INSET, height - TEXT_INSET)
               for x in range(TEXT_INSET, width - TEXT_INSET)
               if max(image.getpixel((x, y))) < 100)


def balloon_after_right_clicks(desktop, program, point):
    """Right-clicks the point until the balloon shows, and returns it. Talk begins at the
    sequencer's first decision after the greeting has gone (the running action's end), so a
    click may come too early; a person would click again."""
    def talks_after_a_click():
        desktop.click(*point, button=3)
        try:
            return shown_balloon(desktop, program, timeout=3)
        except HarnessTimeout:
            return None

    return wait_until(talks_after_a_click, 20, "the balloon after a right-click")


def balloon_picture(desktop, rect: Rect, path=None):
    image = desktop.screenshot_rect(rect)
    if path:
        image.save(path)
    return image


def test_the_greeting_shows_in_the_balloon_beside_the_character_after_launch(desktop, artifacts):
    program, character = start_character(desktop)
    body = shown_balloon(desktop, program).rect
    tail = desktop.wait_for_window(BALLOON_CLASS, "balloon", program=program).rect
    desktop.screenshot(artifacts / "greeting.png")
    image = balloon_picture(desktop, body, artifacts / "greeting-balloon.png")
    assert text_pixels(image) > SOME_TEXT_PIXELS
    assert image.getpixel((body.width // 2, TEXT_INSET // 2)) == (255, 255, 255)
    # To the character's right, reaching over its top, with the tail hanging below the body.
    assert body.left == character.left + int(RIGHT_OFFSET * character.width)
    assert body.bottom == character.top + character.height // 8
    assert (tail.left, tail.top) == (body.left, body.bottom - 1)
    # The greeting has its time; then the balloon hides.
    wait_for_balloon_hidden(desktop)


def test_a_right_click_on_a_talking_part_starts_its_action_and_its_script_talks(desktop, artifacts):
    assert CHARACTER.talking_part, f"{CHARACTER.name} names no talking part"
    program, character = start_character(desktop)
    greeting = balloon_picture(desktop, shown_balloon(desktop, program).rect)
    # Nothing but the greeting talks while it is on show.
    wait_for_balloon_hidden(desktop)
    part = (character.left + CHARACTER.talking_part[0], character.top + CHARACTER.talking_part[1])
    body = balloon_after_right_clicks(desktop, program, part).rect
    desktop.screenshot(artifacts / "talking.png")
    image = balloon_picture(desktop, body, artifacts / "talking-balloon.png")
    assert text_pixels(image) > SOME_TEXT_PIXELS
    assert image.size != greeting.size or list(image.getdata()) != list(greeting.getdata())


def notice_shown(desktop, program, timeout):
    try:
        desktop.wait_for_message_box("POP3 NOTIFY", timeout=timeout, program=program)
        return True
    except HarnessTimeout:
        return False


def test_a_rising_mail_count_shows_the_new_mail_notice(desktop):
    program, _ = start_character(desktop)
    for count, notice in [(MAIL_COUNT_AT_START, False), (111, True), (111, False), (113, True),
                          (112, False)]:
        desktop.post_message(NEW_MAIL, count, class_name=WINDOW_CLASS)
        if not notice:
            assert not notice_shown(desktop, program, timeout=2), count
            continue
        box = desktop.wait_for_message_box("POP3 NOTIFY", program=program)
        assert box.text == "新着メールあり！！"
        assert box.button_texts == ["OK"]
        desktop.press_message_box_button("POP3 NOTIFY", "OK")
        desktop.wait_for_window_gone(title="POP3 NOTIFY", timeout=10)
    time.sleep(0.5)
    assert program.running
