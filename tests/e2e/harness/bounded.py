"""The harness's errors and its bounded-time building blocks: waiting for a condition, running a
command, stopping a process."""

from __future__ import annotations

import subprocess
import tempfile
import time


class HarnessError(Exception):
    """The harness could not do what a test asked (not a failed check of the program)."""


class HarnessTimeout(HarnessError):
    """A wait ran out of time: a window, box or exit that never came."""


def wait_until(condition, timeout: float, what: str):
    """Calls condition until it returns something true, and returns that; HarnessTimeout naming
    `what` after timeout seconds. For states the program reaches a moment after an action."""
    deadline = time.monotonic() + timeout
    while not (result := condition()):
        if time.monotonic() > deadline:
            raise HarnessTimeout(f"no {what} within {timeout} s")
        time.sleep(0.1)
    return result


def run_command(command: list[str], env: dict, timeout: float) -> subprocess.CompletedProcess:
    """Runs a command to its end; a command still running after timeout is killed and reported.

    Output goes through files, not pipes: the Wine processes a command starts (services.exe,
    explorer.exe, a persistent wineserver) inherit its output and outlive it, so a pipe's end
    would come only with them.
    """
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                                   stderr=stderr, start_new_session=True)
        try:
            returncode = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop_process(process)
            raise HarnessTimeout(f"{' '.join(command[:4])} ... still running after {timeout} s") \
                from None
        except BaseException:
            # The test's time limit or ^C: the command must not outlive the wait.
            stop_process(process)
            raise
        stdout.seek(0)
        stderr.seek(0)
        return subprocess.CompletedProcess(command, returncode, stdout.read(), stderr.read())


def check(result: subprocess.CompletedProcess) -> subprocess.CompletedProcess:
    """The result of a command that must succeed; HarnessError with its stderr otherwise."""
    if result.returncode != 0:
        raise HarnessError(f"{' '.join(map(str, result.args[:3]))} failed with exit code "
                           f"{result.returncode}: {result.stderr.decode(errors='replace')}")
    return result


def stop_process(process: subprocess.Popen) -> None:
    """Kills a process this harness started, by its pid, and reaps it."""
    if process.poll() is None:
        process.kill()
    process.wait(timeout=10)


def ignore_errors(action) -> None:
    """For clean-up: one failed step must not keep the others from running."""
    try:
        action()
    except Exception:  # noqa: BLE001 - clean-up goes on whatever went wrong
        pass
