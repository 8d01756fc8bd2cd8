"""The character on the desktop: drawn inside its window with exact per-pixel transparency,
animated (still seen moving when it idles by less than a pixel a frame), translucent with the
"alpha" setting, drawn at every anti-aliasing level the driver offers, and at its first frame
pixel for pixel as its reference picture shows it. The screenshots are kept as artifacts. The
speech balloon, which comes and goes beside and over the character as it talks, is left out of
every comparison."""

from __future__ import annotations

import os
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image

from characters import CHARACTER, DEFAULT_CHARACTER, FIXTURE_CHARACTER, SLOW_IDLE_CHARACTER
from harness import COMPOSITOR_ROOT_COLOUR, REPO_ROOT, ROOT_COLOUR, WM_CLOSE, Rect, wait_until

KEY = "Software\\Nimbet"
WINDOW_CLASS = "vurozirire"
BALLOON_CLASS = "messagebox"
TRANSLUCENT_ALPHA = 160
MARGIN = 40  # pixels around the window checked for an untouched background


def drawn_pixels(image, rect: Rect, background) -> set[tuple[int, int]]:
    """Window-relative points of the screen image inside rect that are not the background."""
    return {(x - rect.left, y - rect.top)
            for y in range(rect.top, rect.bottom) for x in range(rect.left, rect.right)
            if image.getpixel((x, y)) != background}


def balloon_area(desktop, program) -> list[Rect]:
    """Where the program's balloon windows (body and tail) are, shown or not."""
    return [w.rect for w in desktop.find_windows(class_name=BALLOON_CLASS) if w.pid == program.pid]


def outside_balloon(points, area: list[Rect]):
    return [(x, y) for x, y in points
            if not any(r.left <= x < r.right and r.top <= y < r.bottom for r in area)]


def start_character(desktop, background=ROOT_COLOUR, character=CHARACTER):
    """Starts the program on the character and waits until its first frame shows."""
    character.install(desktop.workdir)
    return start_installed(desktop, background, character)


def start_installed(desktop, background, character):
    """start_character on a character already installed in the working directory."""
    program = desktop.start_nimbet(character.command_line)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    wait_until(lambda: drawn_pixels(desktop.screenshot(), window.rect, background), 20,
               "the character's first frame")
    return program, window


@pytest.mark.parametrize("character", [DEFAULT_CHARACTER, FIXTURE_CHARACTER],
                         ids=lambda character: character.name)
def test_the_character_is_drawn_inside_its_window_over_an_untouched_desktop(desktop, artifacts,
                                                                           character):
    desktop.registry.write_dword(KEY, "winx", 150)
    desktop.registry.write_dword(KEY, "winy", 100)
    desktop.registry.write_dword(KEY, "factor_size", 15)
    program, window = start_character(desktop, character=character)
    width, height = (size * 3 // 2 for size in character.base_size)
    rect = window.rect
    assert (rect.left, rect.top, rect.width, rect.height) == (150, 100, width, height)

    screen = desktop.screenshot(artifacts / "desktop.png")
    balloon = balloon_area(desktop, program)
    around = [(x, y) for y in range(rect.top - MARGIN, rect.bottom + MARGIN)
              for x in range(rect.left - MARGIN, rect.right + MARGIN)
              if not (rect.left <= x < rect.right and rect.top <= y < rect.bottom)]
    assert [p for p in outside_balloon(around, balloon) if screen.getpixel(p) != ROOT_COLOUR] == []

    drawn = drawn_pixels(screen, rect, ROOT_COLOUR)
    assert len(drawn) > rect.width * rect.height // 10
    scale = 1.5
    def at(point):
        return (rect.left + int(point[0] * scale), rect.top + int(point[1] * scale))
    assert [p for p in character.solid_points if screen.getpixel(at(p)) == ROOT_COLOUR] == []
    # Fully transparent pixels leave the desktop exactly as it was, not darkened or tinted.
    clear = outside_balloon([at(p) for p in character.clear_points], balloon)
    assert [p for p in clear if screen.getpixel(p) != ROOT_COLOUR] == []


def changed_points(first, second, rect: Rect) -> list[tuple[int, int]]:
    """Screen points around and inside rect whose colour differs between two screenshots."""
    return [(x, y) for y in range(rect.top - MARGIN, rect.bottom + MARGIN)
            for x in range(rect.left - MARGIN, rect.right + MARGIN)
            if first.getpixel((x, y)) != second.getpixel((x, y))]


# Seconds from the first screenshot of a round. Any motion that repeats looks the same at some
# pair of moments, so a round takes three shots and needs one pair to differ; the second round
# comes after the fixture's 60 frames have ended, which they must not do for good.
ROUND_MOMENTS = [0.0, 0.3, 0.7]
SECOND_ROUND_AFTER = 2.5


@pytest.mark.parametrize("round_start", [0.0, SECOND_ROUND_AFTER])
def test_the_character_is_animated_and_keeps_moving(desktop, artifacts, round_start):
    program, window = start_character(desktop)
    rect = window.rect
    time.sleep(round_start)
    started = time.monotonic()
    shots = []
    balloon = []
    for index, moment in enumerate(ROUND_MOMENTS):
        time.sleep(max(0.0, started + moment - time.monotonic()))
        balloon += balloon_area(desktop, program)
        shots.append(desktop.screenshot(artifacts / f"moment-{index}.png"))
    balloon += balloon_area(desktop, program)
    changes = [outside_balloon(changed_points(a, b, rect), balloon)
               for a, b in zip(shots, shots[1:])]
    assert max(len(points) for points in changes) > 100
    outside = [p for points in changes for p in points
               if not (rect.left <= p[0] < rect.right and rect.top <= p[1] < rect.bottom)]
    assert outside == []


SLOW_IDLE_SECONDS = 5


def test_a_slow_idle_that_moves_no_point_a_pixel_a_frame_is_still_seen_moving(desktop, artifacts):
    # Each second adds up about two and a half pixels at the arm's tip.
    program, window = start_character(desktop, character=SLOW_IDLE_CHARACTER)
    shots = [desktop.grab_rect(window.rect)]
    for second in range(1, SLOW_IDLE_SECONDS + 1):
        time.sleep(1.0)
        shots.append(desktop.grab_rect(window.rect))
        shots[-1].save(artifacts / f"second-{second}.png")
    changed = [sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)
               for a, b in zip(shots, shots[1:])]
    assert all(count > 0 for count in changed), changed
    over_all = sum(1 for p, q in zip(shots[0].getdata(), shots[-1].getdata()) if p != q)
    assert over_all > 100


def steady_screen(desktop, program, rect: Rect, path):
    """The screen, and the window's pixels that stay the same over a moment (the parts of the
    character the animation does not move, and the background)."""
    first = desktop.screenshot(path)
    time.sleep(0.4)
    second = desktop.screenshot()
    window = [(x, y) for y in range(rect.top, rect.bottom) for x in range(rect.left, rect.right)]
    steady = {p for p in outside_balloon(window, balloon_area(desktop, program))
              if first.getpixel(p) == second.getpixel(p)}
    return first, steady


@pytest.mark.time_limit(180)
def test_the_alpha_setting_shows_the_character_at_160_of_255(composited_desktop, artifacts):
    shots = {}
    for alpha in (0, 1):
        composited_desktop.registry.write_dword(KEY, "alpha", alpha)
        # Away from the top-left corner, where Wine's tray window shows the program's icon.
        composited_desktop.registry.write_dword(KEY, "winx", 300)
        composited_desktop.registry.write_dword(KEY, "winy", 200)
        # The fixture stands still where the default character is always on the move, and the
        # comparison needs pixels that stay the same.
        program, window = start_character(composited_desktop, COMPOSITOR_ROOT_COLOUR,
                                          FIXTURE_CHARACTER)
        shots[alpha] = steady_screen(composited_desktop, program, window.rect,
                                     artifacts / f"alpha-{alpha}.png")
        composited_desktop.post_message(WM_CLOSE, class_name=WINDOW_CLASS)
        assert program.wait(timeout=15) == 0
        composited_desktop.wait_for_window_gone(WINDOW_CLASS)

    (opaque, opaque_steady), (translucent, translucent_steady) = shots[0], shots[1]
    character = {p for p in opaque_steady & translucent_steady
                 if opaque.getpixel(p) != COMPOSITOR_ROOT_COLOUR}
    assert len(character) > 1000

    # The compositor shows the character over the grey desktop at constant alpha 160/255.
    k = TRANSLUCENT_ALPHA / 255
    def blended(colour):
        return tuple(round(c * k + g * (1 - k)) for c, g in zip(colour, COMPOSITOR_ROOT_COLOUR))
    wrong = [p for p in character
             if any(abs(a - e) > 2 for a, e in zip(translucent.getpixel(p),
                                                     blended(opaque.getpixel(p))))]
    assert len(wrong) <= len(character) // 50


@pytest.mark.parametrize("samples", [1, 2, 4])
def test_each_antialiasing_level_mesa_offers_draws_the_character(desktop, samples):
    # Mesa offers formats for 1 to 4 samples; each must give a window with a rendering context
    # (no context-failure box) that shows the character.
    desktop.registry.write_dword(KEY, "factor_aa", samples)
    program, window = start_character(desktop)
    assert window.layered
    assert not desktop.find_windows(class_name="#32770")
    desktop.post_message(WM_CLOSE, class_name=WINDOW_CLASS)
    assert program.wait(timeout=15) == 0


# [SECTION] The same pixels for the same pose

# Pictures of each character's first frame, paused, as the program has always drawn it: a change
# that should not change what the user sees (how the meshes are laid out, drawn or presented)
# must leave every pixel as it was. NIMBET_E2E_WRITE_REFERENCES=1 writes them anew, for a change
# that means to change the picture.
REFERENCES = Path(__file__).parent / "reference"
SCENE_TOOL = Path(os.environ.get("NIMBET_NATIVE_BUILD_DIR", REPO_ROOT / "build" / "native")) / \
    "nimbet-scene"


def start_paused(scene: Path) -> None:
    """Sets the scene (plain, or packed as .glj) to start paused, so its first frame stays."""
    plain = scene.with_suffix(".plain") if scene.suffix == ".glj" else scene
    if plain != scene:
        subprocess.run([SCENE_TOOL, "unpack", scene, plain], check=True, timeout=60)
    lines = [line for line in plain.read_bytes().split(b"\n")
             if not line.startswith(b"startupmode:")]
    plain.write_bytes(b"\n".join([b"startupmode: 0 0", *lines]))
    if plain != scene:
        subprocess.run([SCENE_TOOL, "pack", plain, scene], check=True, timeout=60)
        plain.unlink()


def picture_without_balloon(desktop, program, rect: Rect):
    # Where the balloon is, asked before and after the shot: a busy machine can answer one of the
    # two without the balloon's windows that the shot shows.
    before = balloon_area(desktop, program)
    image = desktop.screenshot_rect(rect)
    for b in before + balloon_area(desktop, program):
        image.paste((0, 0, 0), (b.left - rect.left, b.top - rect.top,
                                b.right - rect.left, b.bottom - rect.top))
    return image


@pytest.mark.parametrize("character", [DEFAULT_CHARACTER, FIXTURE_CHARACTER],
                         ids=lambda character: character.name)
def test_the_first_frame_shows_the_pixels_of_its_reference_picture(desktop, artifacts, character):
    desktop.registry.write_dword(KEY, "winx", 300)
    desktop.registry.write_dword(KEY, "winy", 200)
    character.install(desktop.workdir)
    start_paused(desktop.workdir / (character.command_line or "data.glj"))
    program, window = start_installed(desktop, ROOT_COLOUR, character)
    time.sleep(1.0)  # the start-up message's balloon settles
    picture = picture_without_balloon(desktop, program, window.rect)
    picture.save(artifacts / "first-frame.png")
    reference = REFERENCES / f"{character.name}-first-frame.png"
    if os.environ.get("NIMBET_E2E_WRITE_REFERENCES") == "1":
        REFERENCES.mkdir(exist_ok=True)
        picture.save(reference)
    assert reference.exists(), f"no reference picture {reference.name}"
    with Image.open(reference) as stored:
        expected = stored.convert("RGB")
    differing = [(x, y) for y in range(picture.height) for x in range(picture.width)
                 if picture.getpixel((x, y)) != expected.getpixel((x, y))]
    assert differing == [], f"{len(differing)} pixels differ from {reference.name}"
