"""Fixtures for the end-to-end tests: a private Wine desktop per session, a clean slate per test,
and a time limit on every test. See README.md beside this file."""

from __future__ import annotations

import os
import re
import shutil
import signal
from pathlib import Path

import pytest

from harness import REPO_ROOT, Desktop

# Seconds a test body may run unless it is marked @pytest.mark.time_limit(seconds).
DEFAULT_TIME_LIMIT = float(os.environ.get("NIMBET_E2E_TIME_LIMIT", "120"))

# Where tests leave what a person may want to look at afterwards (screenshots).
ARTIFACTS_DIR = Path(os.environ.get("NIMBET_E2E_ARTIFACTS", REPO_ROOT / "build" / "e2e-artifacts"))

_started_desktops: list[Desktop] = []


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "time_limit(seconds): fail the test when its body runs longer than this")


def _session_desktop(request, compositor: bool) -> Desktop:
    desktop = Desktop(compositor=compositor)
    # Registered before start(), so a start that fails half-way is cleaned up too.
    request.addfinalizer(desktop.stop)
    _started_desktops.append(desktop)
    desktop.start()
    return desktop


@pytest.fixture(scope="session")
def wine_desktop(request) -> Desktop:
    """Xvfb with the root painted ROOT_COLOUR and a fresh Wine prefix, shared by the session."""
    return _session_desktop(request, compositor=False)


@pytest.fixture(scope="session")
def composited_wine_desktop(request) -> Desktop:
    """A second, separate desktop with xcompmgr running, for tests that must see translucent
    pixels blended (its root is grey, COMPOSITOR_ROOT_COLOUR). Started only when a test uses it."""
    return _session_desktop(request, compositor=True)


@pytest.fixture
def desktop(wine_desktop, tmp_path):
    """The session's desktop, with the program's registry keys removed and tmp_path as the
    working directory; every program the test starts is ended afterwards."""
    wine_desktop.begin_test(tmp_path)
    yield wine_desktop
    wine_desktop.end_test()


@pytest.fixture
def composited_desktop(composited_wine_desktop, tmp_path):
    """As `desktop`, on the compositing desktop."""
    composited_wine_desktop.begin_test(tmp_path)
    yield composited_wine_desktop
    composited_wine_desktop.end_test()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A failed test's report tells how each program it started stands (running, or its exit
    code) and the end of what it wrote on standard error: a program that ended unexpectedly
    says so, whichever wait noticed it first."""
    outcome = yield
    report = outcome.get_result()
    if report.when != "call" or not report.failed:
        return
    for value in getattr(item, "funcargs", {}).values():
        programs = value.programs_report() if isinstance(value, Desktop) else ""
        if programs:
            report.sections.append(("programs the test started", programs))


@pytest.fixture
def artifacts(request) -> Path:
    """An empty folder for this test's artifacts, kept after the run:
    build/e2e-artifacts/<test name>/ ($NIMBET_E2E_ARTIFACTS instead of build/e2e-artifacts)."""
    folder = ARTIFACTS_DIR / re.sub(r"[^\w.-]+", "_", request.node.name)
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


class TimeLimitExceeded(Exception):
    pass


def _pytest_timeout_active(config) -> bool:
    # Where the pytest-timeout plugin is installed and given a limit, it does this job.
    return config.pluginmanager.hasplugin("timeout") and bool(config.getoption("timeout", None))


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    """Fails a test whose body outlives its limit. Fixtures are not covered: every harness step
    they take has its own timeout."""
    if _pytest_timeout_active(item.config):
        yield
        return
    marker = item.get_closest_marker("time_limit")
    seconds = float(marker.args[0]) if marker else DEFAULT_TIME_LIMIT

    def expire(signum, frame):
        raise TimeLimitExceeded(f"test body ran longer than {seconds:g} s")

    previous = signal.signal(signal.SIGALRM, expire)
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def pytest_terminal_summary(terminalreporter):
    for desktop in _started_desktops:
        if desktop.timings:
            kind = "composited desktop" if desktop.compositor else "desktop"
            figures = ", ".join(f"{name} {seconds:.2f} s"
                                for name, seconds in desktop.timings.items())
            terminalreporter.write_line(f"e2e {kind}: {figures}")
