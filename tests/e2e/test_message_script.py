"""Reading "message.xml" in the program, with Windows' own code-page tables: a script in UTF-8,
Shift-JIS or EUC-JP gives the same tree (printed on standard output at start-up, its texts in
Shift-JIS), and a script the program cannot use is reported on standard error while the program
runs on. A sequence the script starts plays its frames from the first."""

from __future__ import annotations

import time

import pytest

from characters import FIXTURE_CHARACTER, QUAD_UVS, curve, fixture_scene_text, vertex_lines
from harness import WM_CLOSE, Rect
from test_balloon import (KEY, SOME_TEXT_PIXELS, START, balloon_after_right_clicks, shown_balloon,
                          text_pixels, wait_for_balloon_hidden)

WINDOW_CLASS = "vurozirire"
TEXTS = ["なでなでしてくれるの？ありがとう！", "えへへ。"]
SCRIPT = """<?xml version="1.0" encoding="{encoding}"?>
<nimbet>
  <sequence name="pat" pick="pick_body" start="1" end="60">
    <message frame="50">{0}</message>
    <message frame="30">{1}</message>
  </sequence>
</nimbet>
"""
FIRST_PASS_REPORT = "  *** Parse error at line 1:"
SECOND_PASS_REPORT = "Parse error at line"


def run_with_script(desktop, script: bytes):
    """Starts the fixture with this message.xml, ends it once its window shows, and returns what
    it wrote on standard output (the tree) and standard error."""
    FIXTURE_CHARACTER.install(desktop.workdir)
    (desktop.workdir / "message.xml").write_bytes(script)
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    desktop.post_message(WM_CLOSE, class_name=WINDOW_CLASS)
    assert program.wait(timeout=15) == 0
    return program.output_bytes().replace(b"\r\n", b"\n"), program.log_text()


@pytest.mark.parametrize("declared, codec", [
    ("UTF-8", "utf-8"), ("shift-jis", "cp932"), ("SHIFT-JIS", "cp932"), ("Shift_JIS", "cp932"),
    ("euc-jp", "euc_jp"),
])
def test_a_script_in_each_encoding_reads_into_the_same_tree(desktop, declared, codec):
    script = SCRIPT.format(*TEXTS, encoding=declared).encode(codec)
    tree, errors = run_with_script(desktop, script)
    assert b"[nimbet]\n" in tree
    assert b"[sequence]\n  name = pat\n  pick = pick_body\n  start = 1\n  end = 60\n" in tree
    for text in TEXTS:
        assert b"\n" + text.encode("cp932") + b"\n" in tree
    # The parser knows no Japanese encoding: it stops at the declaration, and the retry reads
    # the whole document converted.
    assert (FIRST_PASS_REPORT in errors) == (codec != "utf-8")
    assert SECOND_PASS_REPORT not in errors.replace(FIRST_PASS_REPORT, "")


@pytest.mark.parametrize("script, partial_tree", [
    # Cut off: what was read before the fault stays.
    (b'<nimbet><sequence name="pat" pick="pick_body"><message>a', b"[sequence]"),
    # An encoding the reader does not know: nothing is read.
    (SCRIPT.format(*TEXTS, encoding="ISO-2022-JP").encode("iso2022_jp"), None),
    (b"not xml at all", None),
])
def test_an_unusable_script_is_reported_and_the_program_runs_on(desktop, script, partial_tree):
    tree, errors = run_with_script(desktop, script)
    assert SECOND_PASS_REPORT in errors
    assert tree.startswith(b"[root tag]\n")
    if partial_tree:
        assert partial_tree in tree
    else:
        assert b"[nimbet]" not in tree


def test_a_script_declared_in_the_registered_shift_jis_name_talks(desktop, artifacts):
    """"Shift_JIS", the encoding's registered name: a right-click on the body shows the script's
    text, where the fixture's own messages have nothing for that part."""
    desktop.registry.write_dword(KEY, "winx", START[0])  # the balloon in full view
    desktop.registry.write_dword(KEY, "winy", START[1])
    FIXTURE_CHARACTER.install(desktop.workdir)
    script = SCRIPT.format(*TEXTS, encoding="Shift_JIS").encode("cp932")
    (desktop.workdir / "message.xml").write_bytes(script)
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    character = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20).rect
    shown_balloon(desktop, program)  # the greeting
    wait_for_balloon_hidden(desktop)
    body = (character.left + FIXTURE_CHARACTER.talking_part[0],
            character.top + FIXTURE_CHARACTER.talking_part[1])
    balloon = balloon_after_right_clicks(desktop, program, body).rect
    image = desktop.screenshot_rect(balloon)
    image.save(artifacts / "script-balloon.png")
    assert text_pixels(image) > SOME_TEXT_PIXELS
    assert SECOND_PASS_REPORT not in program.log_text().replace(FIRST_PASS_REPORT, "")


# [SECTION] A sequence plays from its first frame

# The fixture with a 20-second idle action (frames 1 to 600) and a green flag that only frames
# 100 to 115 of the scene show: the first half second of the sequence a right-click on the body
# starts, which runs from frame 100 to 160.
FLAG_SHOWN = (100, 115)
FLAG_SCRIPT = """<?xml version="1.0" encoding="UTF-8"?>
<nimbet>
  <sequence name="wave" pick="pick_body" start="100" end="160"><message>ほら！</message></sequence>
</nimbet>
"""
FLAG_AREA = Rect(10, 30, 45, 75)  # window-relative, inside the flag in the window's top-left


def flagged_scene_text() -> str:
    first, last = FLAG_SHOWN
    flag = [
        "mesh flag World",
        *vertex_lines("v", [(-80, 55, 20), (-40, 55, 20), (-40, 95, 20), (-80, 95, 20)]),
        *vertex_lines("vt", QUAD_UVS),
        " vn 0 0 1",
        " f 1/1/1 2/2/1 3/3/1 4/4/1",
        " color 0 1 0",
        " ambientColor 1 1 1",
        f" visibility: {curve((first - 1, 0), (first, 1), (last, 1), (last + 1, 0))}",
    ]
    text = fixture_scene_text().replace("time: 1 60\n", "time: 1 600\n")
    text = text.replace(" anim idle 1 60 ", " anim idle 1 600 ")
    return text.replace("joint root\n", "\n".join(flag) + "\njoint root\n", 1)


def green(pixel) -> bool:
    """The flag's green, paled by the ambient light to about (140, 255, 140)."""
    red, green_, blue = pixel
    return green_ > 200 and green_ - red > 60 and green_ - blue > 60


def flag_shows(desktop, area: Rect) -> bool:
    image = desktop.grab_rect(area)
    return any(green(image.getpixel((x, y))) for x in range(0, area.width, 4)
               for y in range(0, area.height, 4))


def test_a_sequence_started_long_after_the_last_action_plays_its_first_frames(desktop, artifacts):
    desktop.registry.write_dword(KEY, "winx", START[0])
    desktop.registry.write_dword(KEY, "winy", START[1])
    FIXTURE_CHARACTER.install(desktop.workdir)
    (desktop.workdir / "fixture.txt").write_text(flagged_scene_text(), encoding="ascii")
    (desktop.workdir / "fixture.txt.txt").write_text("", encoding="ascii")  # no greeting
    (desktop.workdir / "message.xml").write_text(FLAG_SCRIPT, encoding="utf-8")
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    character = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20).rect
    area = Rect(character.left + FLAG_AREA.left, character.top + FLAG_AREA.top,
                character.left + FLAG_AREA.right, character.top + FLAG_AREA.bottom)

    time.sleep(5)  # the idle action runs on
    assert not flag_shows(desktop, area)
    body = (character.left + FIXTURE_CHARACTER.talking_part[0],
            character.top + FIXTURE_CHARACTER.talking_part[1])
    desktop.click(*body, button=3)
    deadline = time.monotonic() + 3
    seen = False
    while not seen and time.monotonic() < deadline:
        seen = flag_shows(desktop, area)
    desktop.screenshot(artifacts / "after-the-click.png")
    assert seen, "the sequence's first frames never showed"
