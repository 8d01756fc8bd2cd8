"""The X side of a desktop: screenshots, the mouse and the keyboard, through ImageMagick and
xdotool. Win32 and X share screen coordinates here, so a window's Rect from the probe is where
its pixels are and where to click."""

from __future__ import annotations

from pathlib import Path

import ctypes
import ctypes.util

from PIL import Image

from .bounded import HarnessError, check, ignore_errors, run_command
from .win32 import Rect


def colour_near(actual, expected, tolerance: int = 6) -> bool:
    """True when every channel of the RGB colours differs by at most tolerance."""
    return all(abs(a - e) <= tolerance for a, e in zip(actual[:3], expected[:3]))


_ALL_PLANES = 0xFFFFFFFFFFFFFFFF
_Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, as far as a 24-bit ZPixmap needs them."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_xlib_library = None


def _xlib():
    global _xlib_library
    if _xlib_library is None:
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _xlib_library = xlib
    return _xlib_library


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
        """A screen rectangle read straight from the X server with XGetImage: milliseconds where
        screenshot() takes a tenth of a second or more, for tests that watch a picture change."""
        xlib = _xlib()
        display = xlib.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise HarnessError(f"cannot open X display {self.env['DISPLAY']}")
        try:
            image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), rect.left, rect.top,
                                   rect.width, rect.height, _ALL_PLANES, _Z_PIXMAP)
            if not image:
                raise HarnessError(f"XGetImage failed for {rect}")
            try:
                contents = image.contents
                data = ctypes.string_at(contents.data, contents.bytes_per_line * contents.height)
                return Image.frombuffer("RGB", (rect.width, rect.height), data, "raw", "BGRX",
                                        contents.bytes_per_line, 1).copy()
            finally:
                xlib.XDestroyImage(image)
        finally:
            xlib.XCloseDisplay(display)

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
