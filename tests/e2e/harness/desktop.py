"""A Desktop: one private Xvfb server (optionally with a compositing manager) and one Wine prefix,
with the programs a test starts on it."""

from __future__ import annotations

import json
import os
import select
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from .bounded import (HarnessError, HarnessTimeout, check, ignore_errors, run_command,
                      stop_process, wait_until)
from .program import Program
from .registry import NIMBET_KEYS, Registry
from .win32 import MessageBox, Rect, Window, escape_probe_text, windows_path
from .x11 import X11Actions

REPO_ROOT = Path(__file__).resolve().parents[3]
PROBE_SOURCES = Path(__file__).resolve().parents[1] / "probe"
WINE64 = "/usr/lib/wine/wine64"
SCREEN_SIZE = (1024, 768)

# Bare Xvfb shows ROOT_COLOUR (set with xsetroot); xcompmgr ignores it and paints the root grey.
ROOT_COLOUR = (0x30, 0x50, 0xA0)
COMPOSITOR_ROOT_COLOUR = (128, 128, 128)

_PROBE_NOT_FOUND = 1  # the probe's exit code for "no such window, box, key or value"


def build_dir() -> Path:
    """The Windows build tree holding Nimbet.exe and the probe programs: $NIMBET_BUILD_DIR, or
    build/windows-x86_64 in the repository."""
    configured = os.environ.get("NIMBET_BUILD_DIR")
    return Path(configured).resolve() if configured else REPO_ROOT / "build" / "windows-x86_64"


class Desktop(X11Actions):
    """Started by start() and removed, with everything running on it, by stop()."""

    def __init__(self, *, compositor: bool = False, build: Path | None = None):
        self.compositor = compositor
        self.build_dir = build or build_dir()
        self.probe_exe = self.build_dir / "nimbet-probe.exe"
        self.registry = Registry(self.probe)
        self.timings: dict[str, float] = {}  # seconds, for the session summary
        self.display: str | None = None
        self.env: dict[str, str] = {}
        self.workdir: Path | None = None     # the current test's working directory
        self._root: Path | None = None       # the temporary tree: prefix, HOME, logs
        self._xvfb: subprocess.Popen | None = None
        self._xcompmgr: subprocess.Popen | None = None
        self._desktop_holder: subprocess.Popen | None = None
        self._wineserver_started = False
        self._programs: list[Program] = []   # started by the current test
        self._scratch_count = 0

    # [SECTION] Life cycle

    def start(self) -> None:
        rebuild = (f"build it with `cmake --build {self.build_dir} --target nimbet-probe "
                   f"nimbet-probe-echo`")
        if not self.probe_exe.exists():
            raise HarnessError(f"{self.probe_exe} is missing: {rebuild}")
        # The harness and the probe change together; an old probe lacks what the harness asks.
        newest_source = max(path.stat().st_mtime for path in PROBE_SOURCES.iterdir()
                            if path.suffix in (".cpp", ".h") and "echo" not in path.name
                            and path.stem.startswith(("nimbet_probe", "probe_")))
        if self.probe_exe.stat().st_mtime < newest_source:
            raise HarnessError(f"{self.probe_exe} is older than its sources: {rebuild}")
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def stop(self) -> None:
        """Ends every program, the Wine server, the compositor and Xvfb; removes the temp tree."""
        self.end_test()
        if self._desktop_holder is not None:
            self._desktop_holder.stdin.close()  # its signal to end
            try:
                self._desktop_holder.wait(timeout=10)
            except subprocess.TimeoutExpired:
                stop_process(self._desktop_holder)
            self._desktop_holder = None
        if self._wineserver_started:
            ignore_errors(lambda: run_command(["wineserver", "-k"], self.env, 30))
            ignore_errors(lambda: run_command(["wineserver", "-w"], self.env, 30))
            self._wineserver_started = False
        for server in (self._xcompmgr, self._xvfb):
            if server is not None and server.poll() is None:
                server.terminate()
                try:
                    server.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    stop_process(server)
        self._xcompmgr = self._xvfb = None
        if self._root is not None:
            shutil.rmtree(self._root, ignore_errors=True)
            self._root = None

    def begin_test(self, workdir: Path) -> None:
        """Gives the test a working directory, a registry without the program's keys and a mouse
        with no button held down."""
        self.workdir = workdir
        for key in NIMBET_KEYS:
            self.registry.delete_key(key)
        # Wine can keep a button held after a click that closed a menu of a program since ended;
        # the next program would then take every press on its window for a drag.
        self.probe("release-buttons")

    def programs_report(self) -> str:
        """Each program the current test started: still running or its exit code, and the end of
        what it wrote on standard error. Shown beside a failure, so that a program that ended
        unexpectedly says so."""
        lines = []
        for program in self._programs:
            state = "running" if program.running else f"ended with exit code {program.exit_code}"
            log_tail = program.log_text().splitlines()[-15:]
            lines += [f"{program.name} (pid {program.pid}): {state}", *("  " + line
                                                                         for line in log_tail)]
        return "\n".join(lines)

    def end_test(self) -> None:
        """Ends every program the test started, whether it passed or not."""
        for program in self._programs:
            ignore_errors(program.kill)
        self._programs.clear()
        self.workdir = None

    def scratch_path(self, name: str) -> Path:
        """A new path for a log or a temporary file, removed with the desktop."""
        self._scratch_count += 1
        return self._root / "logs" / f"{self._scratch_count}-{name}"

    def _start(self) -> None:
        self._root = Path(tempfile.mkdtemp(prefix="nimbet-e2e-"))
        home = self._root / "home"
        home.mkdir()
        # No sound device here; ALSA's null device lets DirectSound open and play silently.
        (home / ".asoundrc").write_text("pcm.!default { type null }\n")
        (self._root / "logs").mkdir()

        started = time.monotonic()
        self.display = self._start_xvfb()
        self.timings["Xvfb start"] = time.monotonic() - started

        self.env = {name: value for name, value in os.environ.items()
                    if not name.startswith(("WINE", "LC_", "DISPLAY"))}
        self.env.update({
            "DISPLAY": self.display,
            "HOME": str(home),
            "WINEPREFIX": str(self._root / "prefix"),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No Mono or Gecko prompts; a crash ends the program at once (exit code 5) instead of
            # opening winedbg; no desktop menu entries written into HOME.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d",
            # A fixed locale, whatever the caller's: Wine derives the code page of the program's
            # ANSI functions from it (1252 here, not 932).
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })

        if self.compositor:
            self._xcompmgr = self._spawn(["xcompmgr"], "xcompmgr.log")
            # Its window named "xcompmgr" owns the compositing-manager selection; once it exists,
            # windows are composited. The root turns grey at its first repaint.
            wait_until(lambda: run_command(["xdotool", "search", "--name", "^xcompmgr$"],
                                           self.env, 10).returncode == 0,
                       10, "compositing manager")
        else:
            check(run_command(["xsetroot", "-solid", "#%02x%02x%02x" % ROOT_COLOUR], self.env,
                              10))

        # A persistent server: each program then starts in ~0.1 s instead of ~1 s. It must run
        # before wineboot, which would otherwise start one that quits when idle, and it needs the
        # prefix directory to exist.
        (self._root / "prefix").mkdir()
        check(run_command(["wineserver", "-p"], self.env, 30))
        self._wineserver_started = True
        started = time.monotonic()
        check(run_command([WINE64, "wineboot", "-i"], self.env, 180))
        self.timings["wineboot -i"] = time.monotonic() - started

        started = time.monotonic()
        # A crash must end the program, not wait on a dialog.
        self.registry.write_dword("Software\\Wine\\WineDbg", "ShowCrashDialog", 0)
        self.timings["first probe run"] = time.monotonic() - started
        # Without it Japanese text in message boxes shows as boxes.
        self.registry.write_text("Software\\Wine\\Fonts\\Replacements", "Tahoma", "IPAPGothic")
        # Wine closes its desktop a second after the last program ends, and the next program then
        # waits for a new one, 10 s when it comes at the wrong moment: keep one process on it.
        self._desktop_holder = self._spawn([WINE64, str(self.probe_exe), "hold-desktop"],
                                           "hold-desktop.log", stdin=subprocess.PIPE)
        started = time.monotonic()
        self.probe("list", **{"class": "NimbetHarnessNoSuchClass"})
        self.timings["probe run, warm"] = time.monotonic() - started

    def _start_xvfb(self) -> str:
        # -displayfd makes Xvfb take the first free display number itself (claiming its socket and
        # lock, so parallel sessions cannot race for one) and write it once it accepts clients.
        read_end, write_end = os.pipe()
        try:
            self._xvfb = self._spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24", "+extension", "GLX", "-nolisten", "tcp",
                 # Without it the server resets when its last client leaves, losing the root colour.
                 "-noreset"],
                "Xvfb.log", pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            number = b""
            deadline = time.monotonic() + 15
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise HarnessTimeout("Xvfb did not report a display within 15 s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise HarnessError("Xvfb ended before reporting a display")
                number += chunk
            return ":" + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)

    def _spawn(self, command: list[str], log_name: str, **options) -> subprocess.Popen:
        """Starts a background server in its own session, so no shell's job control touches it."""
        options.setdefault("stdin", subprocess.DEVNULL)
        with self.scratch_path(log_name).open("wb") as log:
            return subprocess.Popen(command, env=self.env or None, stdout=log,
                                    stderr=subprocess.STDOUT, start_new_session=True, **options)

    # [SECTION] The probe and other Wine commands

    def probe(self, command: str, *, timeout: float = 20.0, **options) -> tuple[bool, list[dict]]:
        """Runs nimbet-probe.exe COMMAND --name value...; returns (found, result lines).

        Option names use "_" for the probe's "-" (timeout_ms=500 is --timeout-ms 500); None leaves
        an option out. found is False when the probe reports "not found"; a usage error or a
        failed Win32 call raises HarnessError.
        """
        arguments = [WINE64, str(self.probe_exe), command]
        for name, value in options.items():
            if value is not None:
                arguments += ["--" + name.replace("_", "-"), escape_probe_text(str(value))]
        wait_ms = int(options.get("timeout_ms") or 0)
        result = run_command(arguments, self.env, timeout + wait_ms / 1000)
        if result.returncode not in (0, _PROBE_NOT_FOUND):
            raise HarnessError(f"nimbet-probe {command} failed with exit code "
                               f"{result.returncode}: {result.stderr.decode(errors='replace')}")
        lines = [json.loads(line) for line in result.stdout.decode().splitlines() if line]
        return result.returncode == 0, lines

    def run_wine(self, *arguments: str, timeout: float = 30.0) -> subprocess.CompletedProcess:
        """Runs `wine64 ARGUMENTS` to its end (e.g. "reg", "query", ...); stdout and stderr are
        bytes. Wine re-quotes the arguments: use start_program for an exact command line."""
        return run_command([WINE64, *arguments], self.env, timeout)

    # [SECTION] Programs

    def start_program(self, exe: Path | str, command_line: str = "", cwd: Path | None = None,
                      start_timeout: float = 20.0) -> Program:
        """Starts a Windows program whose command line is exactly `"<exe>" command_line`.

        cwd defaults to the test's working directory. The program is ended at the end of the test.
        """
        exe = Path(exe)
        if not exe.exists():
            raise HarnessError(f"{exe} does not exist")
        workdir = cwd or self.workdir
        log = self.scratch_path(f"{exe.stem}.log")
        output = self.scratch_path(f"{exe.stem}.out")
        arguments = [WINE64, str(self.probe_exe), "launch",
                     "--exe", escape_probe_text(windows_path(exe)),
                     "--command-line", escape_probe_text(command_line),
                     "--watch-stdin", "yes",
                     "--stdout", escape_probe_text(windows_path(output))]
        if workdir is not None:
            arguments += ["--cwd", escape_probe_text(windows_path(workdir))]
        with log.open("wb") as log_file:
            launcher = subprocess.Popen(arguments, env=self.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=log_file,
                                        start_new_session=True)
        try:
            program = Program(exe.name, launcher, log, output, start_timeout,
                              kill_by_pid=lambda pid: self.probe("kill", pid=pid))
        except BaseException:
            stop_process(launcher)
            raise
        self._programs.append(program)
        return program

    def start_nimbet(self, command_line: str = "", cwd: Path | None = None) -> Program:
        """Starts Nimbet.exe from the build tree; command_line is WinMain's lpCmdLine, verbatim."""
        return self.start_program(self.build_dir / "Nimbet.exe", command_line, cwd)

    # [SECTION] Windows

    def find_windows(self, class_name: str | None = None, title: str | None = None) \
            -> list[Window]:
        """Top-level windows with that class and exact title (None: any), in Z order."""
        _, lines = self.probe("list", **{"class": class_name, "title": title})
        return [Window.from_probe(line) for line in lines]

    def wait_for_window(self, class_name: str | None = None, title: str | None = None, *,
                        timeout: float = 10.0, visible: bool | None = True,
                        program: Program | None = None) -> Window:
        """The first matching window once it exists (and is visible, unless visible is None).

        Given the program that should open it, gives up as soon as that program has ended.
        """
        def matching() -> list[Window]:
            _, lines = self.probe("list", timeout_ms=500, **{"class": class_name, "title": title})
            windows = [Window.from_probe(line) for line in lines]
            return [w for w in windows if visible is None or w.visible == visible]

        description = f"window class={class_name!r} title={title!r}"
        return self._poll(matching, description, timeout, program)[0]

    def wait_for_window_gone(self, class_name: str | None = None, title: str | None = None, *,
                             timeout: float = 10.0) -> None:
        wait_until(lambda: not self.find_windows(class_name, title), timeout,
                   f"end of window class={class_name!r} title={title!r}")

    def window_rect(self, class_name: str | None = None, title: str | None = None) -> Rect:
        found, lines = self.probe("rect", **{"class": class_name, "title": title})
        if not found:
            raise HarnessError(f"no window class={class_name!r} title={title!r}")
        return Rect(*lines[0]["rect"])

    def post_message(self, message: int, wparam: int = 0, lparam: int = 0, *,
                     class_name: str | None = None, title: str | None = None) -> None:
        """Posts a message to the first matching window (e.g. WM_COMMAND with a command id)."""
        found, _ = self.probe("post", msg=message, wparam=wparam, lparam=lparam,
                              **{"class": class_name, "title": title})
        if not found:
            raise HarnessError(f"no window class={class_name!r} title={title!r}")

    def send_message(self, message: int, wparam: int = 0, lparam: int = 0, *,
                     class_name: str | None = None, title: str | None = None) -> int:
        """Sends a message and returns the window's answer; a window that does not answer within
        5 s raises HarnessError."""
        found, lines = self.probe("send", msg=message, wparam=wparam, lparam=lparam,
                                  **{"class": class_name, "title": title})
        if not found:
            raise HarnessError(f"no window class={class_name!r} title={title!r}")
        return lines[0]["result"]

    # [SECTION] Message boxes

    def wait_for_message_box(self, title: str, *, timeout: float = 10.0,
                             program: Program | None = None) -> MessageBox:
        """The shown message box with that exact title, once it is there."""
        def boxes() -> list[MessageBox]:
            found, lines = self.probe("box-read", title=title, timeout_ms=500)
            return [MessageBox.from_probe(line) for line in lines] if found else []

        return self._poll(boxes, f"message box {title!r}", timeout, program)[0]

    def press_message_box_button(self, title: str, button: str | int = "OK") -> None:
        """Presses a button of the box by its text ("OK", "Cancel", "Yes") or control id (IDOK 1,
        IDCANCEL 2, IDYES 6, IDNO 7). Without a window manager Wine takes ~2 s to hide a
        captioned window, so the program's MessageBox call returns ~2 s later."""
        choice = {"id": button} if isinstance(button, int) else {"button": button}
        found, _ = self.probe("box-press", title=title, **choice)
        if not found:
            raise HarnessError(f"no message box {title!r} with a button {button!r}")

    def _poll(self, find, description: str, timeout: float, program: Program | None) -> list:
        deadline = time.monotonic() + timeout
        while not (found := find()):
            if program is not None and not program.running:
                raise HarnessError(f"{program.name} ended with exit code {program.exit_code} "
                                   f"before the {description} appeared")
            if time.monotonic() > deadline:
                raise HarnessTimeout(f"no {description} within {timeout} s")
            time.sleep(0.05)
        return found
