"""The scene file as the program reads it at start-up: its stored (scrambled) form, the settings
it carries, and the report of a message file that names an action the scene lacks."""

from __future__ import annotations

import pytest

WINDOW_CLASS = "vurozirire"


def scrambled(text: str) -> bytes:
    """The stored form of a scene whose extension asks for it: every line on its own, each byte
    lowered by one, then every other byte of the first half exchanged with its mirror."""
    stored = bytearray()
    for line in text.encode("cp932").split(b"\n")[:-1]:
        data = bytearray((byte - 1) & 0xFF for byte in line)
        if len(data) > 3:
            for k in range(0, len(data) // 2, 2):
                data[k], data[len(data) - 2 - k] = data[len(data) - 2 - k], data[k]
        stored += data + b"\n"
    return bytes(stored)


SCENE = "windowsize: 300 400\nstartupmode: 1 1\nmesh BBX World\n v -1 0 -1\n v 1 2 1\n"


@pytest.mark.parametrize("name, stored", [
    ("data.glj", scrambled(SCENE)),          # the default name is read scrambled
    ("plain.txt", SCENE.encode("cp932")),    # any other extension plain
])
def test_the_scene_settings_shape_the_window(desktop, name, stored):
    (desktop.workdir / name).write_bytes(stored)
    program = desktop.start_nimbet("" if name == "data.glj" else name)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    assert (window.rect.width, window.rect.height) == (300, 400)
    assert window.topmost  # "startupmode: 1 1" keeps the character on top


def test_a_message_for_an_undefined_action_is_reported_and_start_up_goes_on(desktop):
    (desktop.workdir / "data.glj").write_bytes(scrambled(
        "animation-set\n anim wave 1 30 0 persp anim5 x wave.wav\n"))
    (desktop.workdir / "data.glj.txt").write_bytes(
        "5 8 * こんにちは\n3 8 * だれ？\n".encode("cp932"))
    program = desktop.start_nimbet()
    box = desktop.wait_for_message_box("MessageFile", program=program, timeout=20)
    assert box.text == "メッセージを設定するアクションがありません: id=3"
    desktop.press_message_box_button("MessageFile", "OK")
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
