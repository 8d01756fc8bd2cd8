"""The characters the drawing tests show, each with what a test needs to know about its picture.

FIXTURE_CHARACTER is a small scene written here: a lit box body with a TGA texture and an outline,
an arm skinned to a joint that swings it up and down, and a lit sign whose embedded texture has a
fully transparent hole; it says hello for a few seconds at start-up, and a right-click on its body
starts an action whose script talks in the balloon. DEFAULT_CHARACTER is the program's own
character from the build tree. The tests take `CHARACTER`, the default one; the window test shows
the fixture as well, for its hole, and the alpha and frame-stepping tests only the fixture, which
holds still and whose every frame looks different. SLOW_IDLE_CHARACTER is the fixture idling so
slowly that no single frame moves a point by a pixel.
"""

from __future__ import annotations

import math
import shutil
import struct
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

from harness import build_dir

# Window-relative points of a 240 × 320 window that no character reaches.
WINDOW_CORNERS = [(2, 2), (237, 2), (2, 317), (237, 317)]


@dataclass(frozen=True)
class Character:
    name: str
    install: Callable[[Path], None]  # puts the character's files into a working directory
    command_line: str                # the program's command line in that directory
    base_size: tuple[int, int]       # the scene's window size at factor_size 10
    # Window-relative points at base size: drawn by the character at every frame, and left
    # fully transparent at every frame.
    solid_points: list[tuple[int, int]] = field(default_factory=list)
    clear_points: list[tuple[int, int]] = field(default_factory=list)
    # Window-relative points at base size, drawn at every frame (a click on a transparent pixel
    # goes to the desktop): on a part whose right-click starts a scripted action that talks, and
    # on a part whose double-click (while paused) selects a joint that a drag turns. None while
    # not known.
    talking_part: tuple[int, int] | None = None
    posable_part: tuple[int, int] | None = None


# [SECTION] The fixture scene

# Camera 300 units from the origin, turned 20° about Y so that the boxes show a side, looking at
# the origin with a 40° field of view: at the 240 × 320 window, one unit near the origin is about
# 1.47 pixels, and the origin sits at the window's centre (120, 160).
CAMERA_DISTANCE = 300
CAMERA_TURN = math.radians(20)

# Box corners in the order the faces below index them (1-based).
def box_positions(x0, x1, y0, y1, z0, z1):
    return [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
            (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]


# Each face counter-clockwise seen from outside, with its outward normal.
BOX_FACES = [((5, 6, 7, 8), (0, 0, 1)), ((2, 1, 4, 3), (0, 0, -1)),
             ((6, 2, 3, 7), (1, 0, 0)), ((1, 5, 8, 4), (-1, 0, 0)),
             ((8, 7, 3, 4), (0, 1, 0)), ((1, 2, 6, 5), (0, -1, 0))]
QUAD_UVS = [(0, 0), (1, 0), (1, 1), (0, 1)]


def number(value) -> str:
    return f"{value:g}"


def vertex_lines(key, points):
    return [f" {key} " + " ".join(number(c) for c in point) for point in points]


def box_mesh(name, corners, *, smooth_normals, material):
    """A box mesh. Smooth normals point out through the corners, so the outline shell is the box
    grown all round; flat ones give each face its own shade."""
    lines = [f"mesh {name} World", *vertex_lines("v", corners), *vertex_lines("vt", QUAD_UVS)]
    if smooth_normals:
        centre = [sum(c[axis] for c in corners) / 8 for axis in range(3)]
        directions = [[(1 if c[axis] > centre[axis] else -1) / 3 ** 0.5 for axis in range(3)]
                      for c in corners]
        lines += vertex_lines("vn", directions)
    else:
        lines += vertex_lines("vn", [normal for _, normal in BOX_FACES])
    for face_index, (indices, _) in enumerate(BOX_FACES):
        groups = [f"{p}/{uv + 1}/{p if smooth_normals else face_index + 1}"
                  for uv, p in enumerate(indices)]
        lines.append(" f " + " ".join(groups))
    return lines + [f" {line}" for line in material]


def curve(*keys) -> str:
    """A curve's text: its keys (frame, value) with flat tangents."""
    text = [str(len(keys))] + [f"{number(t)} {number(v)}" for t, v in keys]
    return " ".join(text + ["0 0 0 0"] * len(keys))


HAT_WIDTH = 8
OPAQUE_GOLD = 0xFF3CC8F0    # 0xAABBGGRR: R 240, G 200, B 60
TRANSPARENT = 0x00000000


def hat_texture_rows():
    """8 × 8 gold texels around a 4 × 4 fully transparent hole."""
    rows = []
    for y in range(HAT_WIDTH):
        row = [TRANSPARENT if 2 <= x < 6 and 2 <= y < 6 else OPAQUE_GOLD
               for x in range(HAT_WIDTH)]
        rows.append(" ".join(str(value) for value in row))
    return rows


# Up by 0.7 rad (40°) and back, over the scene's 60 frames.
ARM_SWING = ((1, 0), (30, 0.7), (60, 0))


def fixture_scene_text(last_frame=60, arm_turn=ARM_SWING, hat_reddens=True) -> str:
    """The fixture's scene; a slower one with a longer range, another arm curve and the sign's
    colour held."""
    body = box_positions(-30, 30, -60, 30, -15, 15)
    arm = box_positions(30, 65, 15, 29, -7, 7)
    lines = [
        f"time: 1 {last_frame}",
        "camera persp",
        " vfov 40",
        f" translateX: {curve((1, CAMERA_DISTANCE * math.sin(CAMERA_TURN)))}",
        f" translateZ: {curve((1, CAMERA_DISTANCE * math.cos(CAMERA_TURN)))}",
        f" rotateY: {curve((1, CAMERA_TURN))}",
        "light directional key",
        " color 1 1 1",
        " intensity 0.9",
        f" rotateX: {curve((1, -0.5))}",
        f" rotateY: {curve((1, 0.5))}",
        "light ambient fill",
        " color 0.35 0.35 0.35",
        " intensity 1",
        *box_mesh("body", body, smooth_normals=True, material=[
            "color 0.9 0.5 0.4", "ambientColor 0.6 0.6 0.6", "specularColor 0.3 0.3 0.3",
            "cosinePower 30", "edgeLevel: 1.5", "texture skin.tga"]),
        *box_mesh("arm", arm, smooth_normals=False, material=[
            "color 0.2 0.4 0.9", "ambientColor 0.5 0.5 0.5", "doubleSided: 0"]),
        "mesh hat World",
        *vertex_lines("v", [(-25, 40, 0), (25, 40, 0), (25, 90, 0), (-25, 90, 0)]),
        *vertex_lines("vt", QUAD_UVS),
        " vn 0 0 1",
        " f 1/1/1 2/2/1 3/3/1 4/4/1",
        " color 1 1 1",
        " ambientColor 0.8 0.8 0.8",
        " texture hat",
        " tex-filter 0",
        # Its red grows a step each frame, keyed at every frame: each frame of the range looks
        # different, even with the joints held.
        *([f" colorR: {curve(*[(f, 0.2 + 0.8 * (f - 1) / 59) for f in range(1, 61)])}",
           f" diffuse: {curve((1, 1))}"] if hat_reddens else []),
        # Invisible, drawn only by the pick pass: a right-click on the body's front starts the
        # action "Pat"; a double-click on the arm's resting place selects the joint "arm".
        *box_mesh("pick_body", box_positions(-25, 25, -50, 20, 16, 20), smooth_normals=False,
                  material=["picking: Pat"]),
        *box_mesh("pick_arm", box_positions(32, 64, 10, 34, 8, 12), smooth_normals=False,
                  material=["picking: arm"]),
        "joint root",
        "joint arm root",
        # Posed by the user, it turns about Z alone, within ±1.5 rad.
        " limit-rotate-min-z: -1.5",
        " limit-rotate-max-z: 1.5",
        f" translateX: {curve((1, 30))}",
        f" translateY: {curve((1, 22))}",
        f" rotateZ: {curve(*arm_turn)}",
        "skincluster bodySkin",
        " target body",
        " joint 1 root",
        *[f" weight {i} 1" for i in range(8)],
        "skincluster armSkin",
        " target arm",
        " joint 2 root arm",
        *[f" weight {i} 0 1" for i in range(8)],
        f"texture-data {HAT_WIDTH} {HAT_WIDTH} hat",
        *hat_texture_rows(),
        "texture-end",
        # Action 0 plays the scene's range again and again; "Pat" is the body's.
        "animation-set",
        f" anim idle 1 {last_frame} 0 persp anim0 -",
        " anim Pat 1 60 0 persp anim7 -",
    ]
    return "\n".join(lines) + "\n"


# What the fixture says: a one-shot text at start-up, and a script for a right-click on its
# body (the pick mesh "pick_body"), its texts shown for 5 and 3 seconds.
GREETING_SECONDS = 4
FIXTURE_MESSAGES = f"- {GREETING_SECONDS} * はじめまして！フィクスチャです。\n"
FIXTURE_SCRIPT = """<?xml version="1.0" encoding="UTF-8"?>
<nimbet>
  <sequence name="pat" pick="pick_body" start="1" end="60">
    <message frame="50">なでなでしてくれるの？ありがとう！</message>
    <message frame="30">えへへ。</message>
  </sequence>
</nimbet>
"""


def checker_tga(size=12, cell=3) -> bytes:
    """An uncompressed 24-bit TGA, bottom row first: a two-tone checker. Its sides are not powers
    of two, so the upload scales it."""
    light, dark = (250, 240, 220), (160, 120, 200)  # R, G, B
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, size, size, 24, 0)
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b = light if (x // cell + y // cell) % 2 == 0 else dark
            pixels += bytes((b, g, r))
    return header + bytes(pixels)


def install_fixture(workdir: Path) -> None:
    (workdir / "fixture.txt").write_text(fixture_scene_text(), encoding="ascii")
    (workdir / "fixture.txt.txt").write_text(FIXTURE_MESSAGES, encoding="shift_jis")
    (workdir / "message.xml").write_text(FIXTURE_SCRIPT, encoding="utf-8")
    (workdir / "skin.tga").write_bytes(checker_tga())


FIXTURE_CHARACTER = Character(
    name="fixture",
    install=install_fixture,
    command_line="fixture.txt",
    base_size=(240, 320),
    # The body's middle, and the middle of the sign's hole with the window's corners.
    solid_points=[(120, 180), (100, 220)],
    clear_points=[(120, 65), (112, 57), (128, 73), *WINDOW_CORNERS],
    talking_part=(120, 180),
    posable_part=(172, 122),  # the arm by its shoulder, which it covers however it swings
)


# The fixture idling slowly: over 30 seconds its arm rises by 1.5 rad, about a twelfth of a pixel
# at its tip from one frame to the next, and nothing else changes; it says nothing.
SLOW_IDLE_FRAMES = 900


def install_slow_idle(workdir: Path) -> None:
    text = fixture_scene_text(SLOW_IDLE_FRAMES, ((1, 0), (SLOW_IDLE_FRAMES, 1.5)),
                              hat_reddens=False)
    (workdir / "slow.txt").write_text(text, encoding="ascii")
    (workdir / "skin.tga").write_bytes(checker_tga())


SLOW_IDLE_CHARACTER = Character(
    name="slow-idle",
    install=install_slow_idle,
    command_line="slow.txt",
    base_size=(240, 320),
    solid_points=[(120, 180)],
    clear_points=WINDOW_CORNERS,
)


# [SECTION] The default character

def install_default(workdir: Path) -> None:
    shutil.copytree(build_dir() / "character", workdir, dirs_exist_ok=True)


DEFAULT_CHARACTER = Character(
    name="default",
    install=install_default,
    command_line="",
    base_size=(240, 320),
    # The face and the dress: covered through every action seen through "persp" or, while she
    # looks around, the close-up camera (the greeting's close-up plays only without the one-shot
    # start-up message the default has).
    solid_points=[(120, 120), (120, 200)],
    clear_points=WINDOW_CORNERS,
    # The face lies on the head's pick mesh, whose picking name is both the action "head" (with
    # the script "pat") and the joint "head", free on all three axes.
    talking_part=(120, 120),
    posable_part=(120, 120),
)

CHARACTER = DEFAULT_CHARACTER
