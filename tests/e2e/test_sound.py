"""The character's sounds under Wine: every sound the default character names loads into its
slot at start-up (WAV files, the greeting's MP3 found beside the ".wav" name the scene gives and
decoded by Wine's codec, the scrambled new-mail chime), broken files leave only their own slots
empty, an action plays its sound when it starts unless the quiet setting is on, the pause,
quiet, Stop, Play and "q" stop and play the running sound, and a device closed after a few silent
seconds opens again for the next sound.

The session's HOME gives Wine a null ALSA device, so DirectSound works but nothing can be heard;
the program's own lines on standard error ("sound N: ...", one per load and per start or stop
of a sound, each written only after the DirectSound call succeeded) tell what happened."""

from __future__ import annotations

import contextlib
import re
import struct

from characters import DEFAULT_CHARACTER
from harness import WM_COMMAND, HarnessTimeout, wait_until

KEY = "Software\\Nimbet"
WINDOW_CLASS = "vurozirire"
NEW_MAIL = 0x400 + 5
MAIL_COUNT_AT_START = 110
ID_PLAY, ID_STOP, ID_QUIET = 40000, 40001, 40004
PLAYING = re.compile(r"^sound \d+: playing$", re.MULTILINE)
LOADED = re.compile(r"^sound (\d+): (\S+): loaded from (\S+), (.*)$", re.MULTILINE)
SLOT_REPORT = re.compile(r"^sound \d+: \S+: ", re.MULTILINE)  # loaded, or why the slot is empty
SLOTS = 12
# Every sound file the default character's actions name; "clap.wav" twice, by both hands.
SOUND_NAMES = {"hello.wav", "mail.waz", "wave.wav", "nod.wav", "hop.wav", "bow.wav", "hmm.wav",
               "jingle.wav", "pat.wav", "giggle.wav", "clap.wav"}


def install_default_character(desktop, greeting=False):
    """greeting: without the one-shot start-up message, which takes the start-up decision
    whole, so that the greeting action starts, with its sound."""
    DEFAULT_CHARACTER.install(desktop.workdir)
    if greeting:
        messages = desktop.workdir / "data.glj.txt"
        lines = messages.read_bytes().splitlines(keepends=True)
        messages.write_bytes(b"".join(line for line in lines if not line.startswith(b"- ")))


def start(desktop):
    """Starts the program and waits until it has read every sound slot, which it does once the
    character's first frame shows."""
    program = desktop.start_nimbet(DEFAULT_CHARACTER.command_line)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    wait_until(lambda: len(SLOT_REPORT.findall(log(program))) >= SLOTS, 20, "every sound slot read")
    return program


def riff(chunks: bytes, size: int | None = None) -> bytes:
    return b"RIFF" + struct.pack("<I", 4 + len(chunks) if size is None else size) + b"WAVE" + chunks


def chunk(chunk_id: bytes, body: bytes, size: int | None = None) -> bytes:
    return chunk_id + struct.pack("<I", len(body) if size is None else size) + body


PCM_MONO_16 = struct.pack("<HHIIHH", 1, 1, 22050, 44100, 2, 16)


def log(program) -> str:
    """The program's standard error so far (with Wine's), its Windows line ends made plain."""
    return program.log_text().replace("\r\n", "\n")


def loaded_sounds(program) -> dict[str, tuple[int, str, str]]:
    """Sound name → (slot, file read, what was made of it), from the program's lines."""
    return {name: (int(slot), origin, details)
            for slot, name, origin, details in LOADED.findall(log(program))}


def wait_for_line(program, line: str, timeout: float = 10) -> None:
    wait_until(lambda: line in log(program).splitlines(), timeout, repr(line))


def report_new_mail(desktop, program) -> None:
    desktop.post_message(NEW_MAIL, MAIL_COUNT_AT_START + 1, class_name=WINDOW_CLASS)
    desktop.wait_for_message_box("POP3 NOTIFY", program=program)
    desktop.press_message_box_button("POP3 NOTIFY", "OK")
    desktop.wait_for_window_gone(title="POP3 NOTIFY", timeout=10)


def test_every_sound_of_the_default_character_loads_into_its_slot(desktop):
    install_default_character(desktop)
    program = start(desktop)
    sounds = loaded_sounds(program)
    assert set(sounds) == SOUND_NAMES, log(program)
    assert "stays empty" not in log(program)

    slot, origin, details = sounds["hello.wav"]
    assert origin == "hello.mp3"  # no hello.wav: the MP3 beside it, behind its ID3v2 tag
    assert details.startswith("decoded, 22050 Hz, 1 channel, 16-bit, ")
    # The greeting's chime lasts 1.17 s; the codec adds its delay and a part-frame at most.
    decoded_bytes = int(details.split(", ")[-1].split()[0])
    assert 2 * 22050 < decoded_bytes < 2 * 2 * 22050

    _, origin, details = sounds["mail.waz"]
    assert origin == "mail.waz"
    stored = (desktop.workdir / "mail.waz").stat().st_size - 44
    assert details == f"unscrambled, 22050 Hz, 1 channel, 16-bit, {stored} bytes"

    for name in SOUND_NAMES - {"hello.wav", "mail.waz"}:
        _, origin, details = sounds[name]
        stored = (desktop.workdir / name).stat().st_size - 44
        assert (origin, details) == (name, f"22050 Hz, 1 channel, 16-bit, {stored} bytes")


def test_the_greeting_plays_at_start_up_and_new_mail_plays_its_chime(desktop):
    install_default_character(desktop, greeting=True)
    program = start(desktop)
    sounds = loaded_sounds(program)
    wait_for_line(program, f"sound {sounds['hello.wav'][0]}: playing")
    report_new_mail(desktop, program)
    wait_for_line(program, f"sound {sounds['mail.waz'][0]}: playing")
    assert program.running


def test_a_device_closed_while_silent_opens_again_for_the_next_sound(desktop):
    # An idle device costs CPU, so after a few silent seconds it goes; the mail chime then
    # loads into its slot once more and plays.
    install_default_character(desktop)
    program = start(desktop)
    slot = loaded_sounds(program)["mail.waz"][0]
    wait_for_line(program, "sound: device closed while silent", timeout=30)
    report_new_mail(desktop, program)
    wait_for_line(program, f"sound {slot}: playing")
    loads = re.findall(rf"^sound {slot}: mail\.waz: loaded from ", log(program), re.MULTILINE)
    assert len(loads) == 2


# What the user does while the greeting plays, and what its sound does then.
CONTROLS = [
    ("key", "space", "stopped"),             # pause
    ("key", "space", "playing"),             # resume, from where it stood
    ("command", ID_QUIET, "stopped"),        # quiet on: stopped and rewound
    ("command", ID_QUIET, "playing"),        # quiet off: from the start
    ("command", ID_STOP, "stopped"),
    ("command", ID_PLAY, "playing"),
    ("key", "q", "stopped"),                 # back to the action's first frame
]


def test_pause_quiet_stop_play_and_q_stop_and_play_the_running_sound(desktop):
    install_default_character(desktop, greeting=True)
    # A long greeting, still playing when the keys and commands arrive: the null device plays
    # faster than real time. The hello.wav the scene names is found before hello.mp3.
    silence = bytes(2 * 22050 * 60)
    (desktop.workdir / "hello.wav").write_bytes(riff(chunk(b"fmt ", PCM_MONO_16) +
                                                     chunk(b"data", silence)))
    program = start(desktop)
    slot, origin, _ = loaded_sounds(program)["hello.wav"]
    assert origin == "hello.wav"
    wait_for_line(program, f"sound {slot}: playing")
    window = desktop.wait_for_window(WINDOW_CLASS, program=program)
    for kind, what, outcome in CONTROLS:
        line = f"sound {slot}: {outcome}\n"
        seen = log(program).count(line)
        if kind == "key":
            desktop.press_keys(what, at=window.rect.center)
        else:
            desktop.post_message(WM_COMMAND, what, class_name=WINDOW_CLASS)
        wait_until(lambda: log(program).count(line) > seen, 10, f"{line.strip()!r} after {what}")
    assert program.running


def test_the_quiet_setting_loads_the_sounds_but_plays_none(desktop):
    desktop.registry.write_dword(KEY, "nosound", 1)
    install_default_character(desktop)
    program = start(desktop)
    assert set(loaded_sounds(program)) == SOUND_NAMES
    report_new_mail(desktop, program)
    # The mail action starts at once: its sound would have started within these seconds.
    with contextlib.suppress(HarnessTimeout):
        wait_until(lambda: PLAYING.search(log(program)), 3, "a sound to start")
    assert not PLAYING.search(log(program))
    assert program.running


# Broken sound files put in place of some of the default character's, and a part of the reason
# the program gives for leaving each slot empty.
BROKEN_SOUNDS = {
    "wave.wav": (riff(chunk(b"fmt ", PCM_MONO_16) + chunk(b"data", bytes(8), 1 << 30)),
                 "runs past the end"),
    "nod.wav": (riff(chunk(b"data", bytes(8))), 'no "fmt " chunk'),
    "hop.wav": (riff(chunk(b"fmt ", PCM_MONO_16)), 'no "data" chunk'),
    "bow.wav": (b"ID3\x04\x00\x00\x7f\x7f\x7f\x7f" + bytes(20), "ID3v2 tag runs past the end"),
    "hmm.wav": (b"\xff\xfb\x9c\x00" + bytes(400), "neither RIFF WAVE nor MPEG"),  # rate index 3
    "jingle.wav": (riff(chunk(b"fmt ", struct.pack("<HHIIHH", 1, 300, 22050, 44100, 600, 16))
                        + chunk(b"data", bytes(8))), "300 channels"),
    "pat.wav": (None, "no such resource or file"),
}


def test_broken_sound_files_leave_their_slots_empty_and_the_rest_load(desktop):
    install_default_character(desktop, greeting=True)
    for name, (content, _) in BROKEN_SOUNDS.items():
        path = desktop.workdir / name
        if content is None:
            path.unlink()
        else:
            path.write_bytes(content)
    program = start(desktop)
    text = log(program)
    for name, (_, reason) in BROKEN_SOUNDS.items():
        assert re.search(rf"^sound \d+: {re.escape(name)}: .*{re.escape(reason)}.*; the slot stays "
                         r"empty$", text, re.MULTILINE), (name, text)
    assert set(loaded_sounds(program)) == SOUND_NAMES - set(BROKEN_SOUNDS)
    wait_for_line(program, f"sound {loaded_sounds(program)['hello.wav'][0]}: playing")
    assert program.running
