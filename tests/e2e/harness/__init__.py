"""Drives the Windows build of Nimbet under Wine on a private X server, for end-to-end tests.

A Desktop is one Xvfb server (optionally with a compositing manager) and one Wine prefix, both
private to the test session. Through it a test starts programs with an exact command line, waits
for their windows and message boxes, reads and writes the registry, takes screenshots, moves the
mouse and presses keys. Win32-side work goes through nimbet-probe.exe (tests/e2e/probe), X-side
work through xdotool and ImageMagick.

Every call that waits takes a timeout and raises HarnessTimeout when it runs out; nothing here
blocks without bound. Processes are stopped by process id (Wine programs through the launcher
that holds their handle), never by name.

The modules, from the bottom up:
  bounded   errors, wait_until, running a command with a time limit
  win32     Win32 constants and the records the probe reports (Rect, Window, MessageBox, ...)
  program   Program: a launched Windows program, its pid, wait() and kill()
  process_cost  its Linux process under Wine and the CPU time and memory it takes
  registry  Registry: HKEY_CURRENT_USER values read and written through the probe
  x11       screenshots, mouse and keys on the X display
  desktop   Desktop: the X server and Wine prefix tying the rest together
"""

from .bounded import HarnessError, HarnessTimeout, wait_until
from .desktop import (COMPOSITOR_ROOT_COLOUR, REPO_ROOT, ROOT_COLOUR, SCREEN_SIZE, Desktop,
                      build_dir)
from .program import Program
from .registry import NIMBET_KEYS, Registry
from .win32 import (REG_BINARY, REG_DWORD, REG_EXPAND_SZ, REG_SZ, STOPPED_EXIT_CODE, WM_CLOSE,
                    WM_COMMAND, WM_ENDSESSION, WM_GETTEXTLENGTH, WS_EX_LAYERED, WS_EX_TOPMOST,
                    BoxButton, MessageBox, Rect, RegistryValue, Window, escape_probe_text,
                    windows_path)
from .x11 import colour_near

__all__ = [
    "COMPOSITOR_ROOT_COLOUR", "NIMBET_KEYS", "REG_BINARY", "REG_DWORD", "REG_EXPAND_SZ",
    "REG_SZ", "REPO_ROOT", "ROOT_COLOUR", "SCREEN_SIZE", "STOPPED_EXIT_CODE", "WM_CLOSE",
    "WM_COMMAND", "WM_ENDSESSION", "WM_GETTEXTLENGTH", "WS_EX_LAYERED", "WS_EX_TOPMOST",
    "BoxButton", "Desktop", "HarnessError", "HarnessTimeout", "MessageBox", "Program", "Rect",
    "Registry", "RegistryValue", "Window", "build_dir", "colour_near", "escape_probe_text",
    "wait_until", "windows_path",
]
