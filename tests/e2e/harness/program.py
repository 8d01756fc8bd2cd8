"""A Windows program started through the probe's launcher."""

from __future__ import annotations

import json
import queue
import subprocess
import threading
import time
from pathlib import Path
from typing import Callable

from .bounded import HarnessError, HarnessTimeout, ignore_errors, stop_process


class Program:
    """A Windows program started with an exact command line by `nimbet-probe launch`.

    The launcher, a Unix process, holds the program's handle: it reports the program's Windows pid
    and later its full 32-bit exit code, and ends the program when its standard input closes.
    """

    def __init__(self, name: str, launcher: subprocess.Popen, log: Path, output: Path,
                 start_timeout: float, kill_by_pid: Callable[[int], None]):
        self.name = name
        self.exit_code: int | None = None
        self._launcher = launcher
        self._log = log
        self._output = output
        self._kill_by_pid = kill_by_pid
        self._lost = False  # the launcher ended without reporting an exit code
        self._lines: queue.Queue = queue.Queue()
        threading.Thread(target=self._read_launcher, daemon=True).start()
        first = self._next_line(start_timeout)
        if first is None or "pid" not in first:
            raise HarnessError(f"{name} did not start: {self.log_text()}")
        self.pid: int = first["pid"]

    @property
    def running(self) -> bool:
        self._collect(0)
        return self.exit_code is None and not self._lost

    def wait(self, timeout: float) -> int:
        """Waits for the program to end and returns its exit code; HarnessTimeout if it does not."""
        self._collect(timeout)
        if self.exit_code is not None:
            return self.exit_code
        if self._lost:
            raise HarnessError(f"the launcher of {self.name} ended without its exit code: "
                               f"{self.log_text()}")
        raise HarnessTimeout(f"{self.name} (pid {self.pid}) still running after {timeout} s")

    def kill(self) -> None:
        """Ends the program if it still runs; returns once it and its launcher are gone."""
        if self._launcher.poll() is None:
            try:
                self._launcher.stdin.close()  # the launcher then terminates the program
            except OSError:
                pass
        try:
            self._launcher.wait(timeout=10)
        except subprocess.TimeoutExpired:
            # A launcher that cannot end its program: end both the blunt way.
            ignore_errors(lambda: self._kill_by_pid(self.pid))
            stop_process(self._launcher)
        self._collect(1.0)

    def log_text(self) -> str:
        """What the launcher and Wine wrote on standard error (Wine's own messages land here)."""
        return self._log.read_text(errors="replace") if self._log.exists() else ""

    def output_bytes(self) -> bytes:
        """What the program has written on its standard output so far, as it wrote it."""
        return self._output.read_bytes() if self._output.exists() else b""

    def __repr__(self) -> str:
        return f"<Program {self.name} pid={self.pid} exit_code={self.exit_code}>"

    def _read_launcher(self) -> None:
        # The pipe's end can come long after the launcher's (Wine processes the program starts
        # inherit it), so the end of the program is the exit-code line, not the end of the pipe.
        for line in self._launcher.stdout:
            self._lines.put(json.loads(line))

    def _next_line(self, timeout: float) -> dict | None:
        """The launcher's next line; None when it has ended without one; HarnessTimeout when
        there is none after timeout seconds."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                return self._lines.get(timeout=max(0.0, min(0.1, deadline - time.monotonic())))
            except queue.Empty:
                pass
            if self._launcher.poll() is not None:
                # Its last line may still be on its way through the reader thread.
                try:
                    return self._lines.get(timeout=1.0)
                except queue.Empty:
                    return None
            if time.monotonic() >= deadline:
                raise HarnessTimeout(f"{self.name}: nothing from its launcher within {timeout} s")

    def _collect(self, timeout: float) -> None:
        """Takes the launcher's exit report, waiting for it at most timeout seconds."""
        deadline = time.monotonic() + timeout
        while self.exit_code is None and not self._lost:
            try:
                line = self._next_line(max(0.0, deadline - time.monotonic()))
            except HarnessTimeout:
                return
            if line is None:
                self._lost = True
            elif "exit_code" in line:
                self.exit_code = line["exit_code"]
