"""Textures from TGA files: a file that ends before its last pixel still textures its mesh, the
missing pixels black, while a file too short to hold its header is reported missing (the mesh then
draws untextured). Shown on the fixture character, whose body wears "skin.tga"."""

from __future__ import annotations

import pytest

from characters import FIXTURE_CHARACTER
from harness import ROOT_COLOUR, wait_until

WINDOW_CLASS = "vurozirire"
TGA_HEADER_BYTES = 18
# What the program writes on standard error for a texture it has no image of, before the
# Shift-JIS words, which the log shows mangled.
MISSING_SKIN_REPORT = "skin.tga: "


@pytest.mark.parametrize(("kept_bytes", "reported_missing"), [
    # The header and the bottom half of the checker's rows (12 × 12 pixels of 3 bytes).
    (TGA_HEADER_BYTES + 6 * 12 * 3, False),
    (TGA_HEADER_BYTES - 1, True),
], ids=["pixels-cut-short", "header-cut-short"])
def test_a_texture_file_cut_short(desktop, artifacts, kept_bytes, reported_missing):
    FIXTURE_CHARACTER.install(desktop.workdir)
    skin = desktop.workdir / "skin.tga"
    skin.write_bytes(skin.read_bytes()[:kept_bytes])
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    rect = window.rect
    body = (rect.left + FIXTURE_CHARACTER.solid_points[0][0],
            rect.top + FIXTURE_CHARACTER.solid_points[0][1])
    # The textures are read before the first frame is drawn.
    wait_until(lambda: desktop.screenshot().getpixel(body) != ROOT_COLOUR, 20,
               "the character's first frame")
    desktop.screenshot(artifacts / "desktop.png")
    assert (MISSING_SKIN_REPORT in program.log_text()) == reported_missing
