"""The X side of a desktop: screenshots, the mouse and the keyboard, through ImageMagick and
xdotool. Win32 and X share screen coordinates here, so a window's Rect from the probe is where
its pixels are and where to click."""

from __future__ import annotations

from pathlib import Path

from PIL import Image, ImageGrab

from .bounded import HarnessError, check, ignore_errors, run_command
from .win32 import Rect


def colour_near(actual, expected, tolerance: int = 6) -> bool:
    """True when every channel of the RGB colours differs by at most tolerance."""
    return all(abs(a - e) <= tolerance for a, e in zip(actual[:3], expected[:3]))


class X11Actions:
    """Mixed into Desktop, which provides `env` (with DISPLAY) and `scratch_path(name)`.

    Without a window manager, keys reach the window under the pointer: press_keys moves the
    pointer first when given a point.
    """

    env: dict[str, str]

    def scratch_path(self, name: str) -> Path:
        raise NotImplementedError

    # -- screen ----------------------------------------------------------------------------------

    def screenshot(self, path: Path | None = None) -> Image.Image:
        """The whole screen as an RGB image, also saved to path when given."""
        target = path or self.scratch_path("screenshot.png")
        check(run_command(["import", "-window", "root", str(target)], self.env, 20))
        with Image.open(target) as image:
            captured = image.convert("RGB")
        if path is None:
            target.unlink()
        return captured

    def screenshot_rect(self, rect: Rect) -> Image.Image:
        return self.screenshot().crop((rect.left, rect.top, rect.right, rect.bottom))

    def grab_rect(self, rect: Rect) -> Image.Image:
        """A screen rectangle read straight from the X server: a few milliseconds where
        screenshot() takes a tenth of a second, for tests that watch a picture change."""
        return ImageGrab.grab(bbox=(rect.left, rect.top, rect.right, rect.bottom),
                              xdisplay=self.env["DISPLAY"]).convert("RGB")

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        """One screen pixel; for many, take one screenshot() and use its getpixel."""
        return self.screenshot().getpixel((x, y))

    # -- mouse and keyboard ----------------------------------------------------------------------

    def move_mouse(self, x: int, y: int) -> None:
        self._xdotool("mousemove", x, y)

    def click(self, x: int, y: int, button: int = 1, repeat: int = 1, holding: str = "") -> None:
        """Clicks at a screen point: button 1 left, 2 middle, 3 right; `holding` names keys held
        down during the click ("ctrl", "ctrl+shift")."""
        held = holding.split("+") if holding else []
        chain = ["mousemove", x, y, "sleep", 0.05]
        chain += ["keydown", *held] if held else []
        chain += ["click", "--repeat", repeat, button]
        chain += ["keyup", *held] if held else []
        self._xdotool(*chain)

    def drag(self, start: tuple[int, int], end: tuple[int, int], button: int = 1,
             steps: int = 10, step_delay: float = 0.03) -> None:
        """Presses the button at start, moves to end in equal steps, and releases it there."""
        chain = ["mousemove", *start, "sleep", 0.05, "mousedown", button]
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            chain += ["sleep", step_delay, "mousemove", x, y]
        chain += ["sleep", 0.05, "mouseup", button]
        try:
            self._xdotool(*chain)
        except HarnessError:
            # A button left down would turn the next test's clicks into drags.
            ignore_errors(lambda: self._xdotool("mouseup", button))
            raise

    def press_keys(self, *keys: str, at: tuple[int, int] | None = None) -> None:
        """Presses xdotool key names in turn ("Escape", "Return", "ctrl+q"), with the pointer
        moved to `at` first so the keys reach the window there."""
        chain = ["mousemove", *at, "sleep", 0.1] if at else []
        self._xdotool(*chain, "key", "--delay", 50, *keys)

    def _xdotool(self, *arguments) -> None:
        check(run_command(["xdotool", *map(str, arguments)], self.env, 30))
