"""The release a Windows user downloads, as scripts/package.sh makes it: what the zips hold, their
bytes from run to run, the programs' imports, a failed run, and the installer and uninstaller run
silently under Wine as a user's double-click would run them.

The release's installer is a 32-bit program, which these machines cannot run; the tests run the
same installer built as a 64-bit program (package.sh --amd64-installer), which test.sh makes."""

from __future__ import annotations

import os
import re
import subprocess
import sys
import zipfile
from pathlib import Path, PureWindowsPath

import pytest

from harness import REPO_ROOT, ROOT_COLOUR, colour_near, wait_until, windows_path

sys.path.insert(0, str(REPO_ROOT / "scripts"))
import package_release  # noqa: E402

VERSION = package_release.project_version()
RELEASE = f"Nimbet-{VERSION}"
DIST = REPO_ROOT / "dist"
AMD64_INSTALLER = REPO_ROOT / "build" / "release-check" / "setup-amd64.exe"
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nimbet"
SETTINGS_KEY = "Software\\Nimbet"
WINDOW_CLASS = "vurozirire"

# What a program may import: DLLs every Windows has.
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "dsound.dll", "gdi32.dll", "hid.dll",
               "kernel32.dll", "msacm32.dll", "msvcrt.dll", "ole32.dll", "opengl32.dll",
               "setupapi.dll", "shell32.dll", "user32.dll", "wininet.dll", "winmm.dll"}


def release_file(name: str) -> Path:
    path = DIST / name if not name.endswith("amd64.exe") else AMD64_INSTALLER
    if not path.is_file():
        pytest.fail(f"{path} is missing: run `bash scripts/package.sh --amd64-installer "
                    f"{AMD64_INSTALLER.relative_to(REPO_ROOT)}` first")
    return path


# [SECTION] The zips

@pytest.mark.parametrize("bits, importer", [("win64", True), ("win32", False)])
def test_each_zip_holds_one_release_folder(bits, importer):
    with zipfile.ZipFile(release_file(f"{RELEASE}-{bits}.zip")) as archive:
        names = set(archive.namelist())
        readme = archive.read(f"{RELEASE}/README.txt").decode("utf-8-sig")
    assert all(name.startswith(f"{RELEASE}/") for name in names)
    for needed in ("Nimbet.exe", "nimbet-scene.exe", "character/data.glj", "character/message.xml",
                   "character/face.tga", "README.txt", "licenses/expat.txt",
                   "licenses/meshoptimizer.txt", "licenses/mingw-w64-runtime.txt"):
        assert f"{RELEASE}/{needed}" in names, needed
    assert (f"{RELEASE}/nimbet-import.exe" in names) == importer
    assert (f"{RELEASE}/licenses/assimp.txt" in names) == importer
    assert f"Nimbet {VERSION}" in readme
    assert "■ 起動" in readme and "* Starting" in readme
    assert "\r\n" in readme


def expect_system_imports_only(program: Path, file_format: str) -> None:
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(program)],
                          capture_output=True, text=True, check=True).stdout
    assert f"file format {file_format}" in dump, program
    imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
    assert imported and imported <= SYSTEM_DLLS, (program.name, imported - SYSTEM_DLLS)


def test_every_program_is_built_for_its_windows_and_imports_only_system_dlls(tmp_path):
    for bits, file_format in (("win64", "pei-x86-64"), ("win32", "pei-i386")):
        with zipfile.ZipFile(release_file(f"{RELEASE}-{bits}.zip")) as archive:
            programs = [name for name in archive.namelist() if name.endswith(".exe")]
            archive.extractall(tmp_path / bits, programs)
        for program in programs:
            expect_system_imports_only(tmp_path / bits / program, file_format)
    # The installer runs on every Windows, so it is a 32-bit program.
    expect_system_imports_only(release_file(f"{RELEASE}-setup.exe"), "pei-i386")


def test_a_second_run_writes_the_same_zip_bytes(tmp_path):
    """The zips in dist/ came from an earlier run on the same builds and commit."""
    for bits, build in (("win64", "windows-x86_64"), ("win32", "windows-i686")):
        folder = tmp_path / bits / RELEASE
        package_release.stage(REPO_ROOT / "build" / build, folder, VERSION)
        again = tmp_path / f"{bits}.zip"
        package_release.write_zip(folder, again, package_release.source_time())
        assert again.read_bytes() == release_file(f"{RELEASE}-{bits}.zip").read_bytes(), bits


@pytest.mark.parametrize("what_fails", ["a build without its program", "the installer step"])
def test_a_failed_run_leaves_no_release_file(tmp_path, what_fails):
    dist = tmp_path / "dist"
    command = [sys.executable, str(REPO_ROOT / "scripts" / "package_release.py"),
               "--dist", str(dist)]
    env = dict(os.environ)
    if what_fails == "a build without its program":
        (tmp_path / "empty-build").mkdir()
        command += ["--build32", str(tmp_path / "empty-build")]
    else:
        env["NIMBET_MAKENSIS"] = "false"
    result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=300)
    assert result.returncode == 1
    assert result.stderr.startswith("package: ")
    assert list(dist.iterdir()) == []


# [SECTION] The installer under Wine

class Installation:
    """Paths of the test prefix's per-user install, as the installer writes them."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.prefix = Path(desktop.env["WINEPREFIX"])
        self.users = self.prefix / "drive_c" / "users"

    def unix(self, path: str) -> Path:
        """A C: path of the prefix as a path here."""
        windows = PureWindowsPath(path)
        assert windows.drive.lower() == "c:", path
        return self.prefix.joinpath("drive_c", *windows.parts[1:])

    def folder(self) -> Path:
        found = list(self.users.glob("*/AppData/Local/Programs/Nimbet"))
        return found[0] if found else self.users / "missing" / "Nimbet"

    def links(self) -> dict[str, Path]:
        """The shortcuts named Nimbet.lnk that are there, by where: programs, desktop, startup."""
        programs = "AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        places = {"programs": f"{programs}/Nimbet.lnk", "startup": f"{programs}/StartUp/Nimbet.lnk",
                  # a link to a folder outside the prefix
                  "desktop": "Desktop/Nimbet.lnk"}
        return {place: link for place, pattern in places.items()
                for link in self.users.glob(f"*/{pattern}")}

    def run(self, exe: Path, command_line: str) -> None:
        program = self.desktop.start_program(exe, command_line, start_timeout=60)
        assert program.wait(timeout=120) == 0

    def install(self, options: str = "") -> None:
        self.run(release_file("amd64.exe"), f"/S {options}".strip())

    def uninstall(self, options: str = "") -> None:
        # The uninstaller runs on from a copy of itself in the temporary folder.
        self.run(self.folder() / "uninstall.exe", f"/S {options}".strip())
        wait_until(lambda: not (self.folder() / "Nimbet.exe").exists()
                   and self.desktop.registry.values(UNINSTALL_KEY) is None,
                   60, "the uninstaller to finish")

    def remove_leftovers(self) -> None:
        for link in self.links().values():
            link.unlink()
        subprocess.run(["rm", "-rf", str(self.folder())], check=False)
        self.desktop.registry.delete_key(UNINSTALL_KEY)


@pytest.fixture
def installation(desktop):
    installed = Installation(desktop)
    yield installed
    installed.remove_leftovers()


def link_fields(desktop, link: Path) -> dict:
    found, lines = desktop.probe("link-read", path=windows_path(link))
    assert found, link
    return lines[0]


def start_and_see_the_character(desktop, installation, link: Path):
    fields = link_fields(desktop, link)
    program = desktop.start_program(installation.unix(fields["target"]), "",
                                    cwd=installation.unix(fields["working_directory"]))
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=30)
    wait_until(lambda: not colour_near(desktop.screenshot_rect(window.rect).getpixel((120, 120)),
                                       ROOT_COLOUR), 20, "the default character's face")
    return program


@pytest.mark.time_limit(600)
def test_install_start_reinstall_and_uninstall(desktop, installation):
    installation.install("/DESKTOP /STARTUP")
    folder = installation.folder()
    for needed in ("Nimbet.exe", "nimbet-scene.exe", "nimbet-import.exe", "uninstall.exe",
                   "README.txt", "character/data.glj", "licenses/expat.txt"):
        assert (folder / needed).is_file(), needed
    assert PureWindowsPath(windows_path(folder)).parts[-3:] == ("Local", "Programs", "Nimbet")

    stored = desktop.registry.values(UNINSTALL_KEY)
    values = {name: value.text for name, value in stored.items() if value.text is not None}
    installed_at = values["InstallLocation"]
    assert installation.unix(installed_at) == folder
    assert values["DisplayName"] == "Nimbet"
    assert values["DisplayVersion"] == VERSION
    assert values["Publisher"] == "Nimbet"
    assert values["DisplayIcon"] == f"{installed_at}\\Nimbet.exe,0"
    assert values["UninstallString"] == f'"{installed_at}\\uninstall.exe"'
    assert values["QuietUninstallString"] == f'"{installed_at}\\uninstall.exe" /S'
    assert stored["EstimatedSize"].dword > 10_000  # kilobytes

    links = installation.links()
    assert set(links) == {"programs", "desktop", "startup"}
    for name, link in links.items():
        fields = link_fields(desktop, link)
        assert fields["target"].lower() == f"{installed_at}\\Nimbet.exe".lower(), name
        assert fields["working_directory"].lower() == f"{installed_at}\\character".lower(), name
    # The same link the tray menu's start-up item makes.
    startup = link_fields(desktop, links["startup"])
    assert startup["arguments"] == "data.glj"
    assert startup["description"] == "Nimbetへのショートカット"

    program = start_and_see_the_character(desktop, installation, links["programs"])
    desktop.registry.write_dword(SETTINGS_KEY, "top_most", 0)
    (folder / "my character").mkdir()
    (folder / "my character" / "data.glj").write_bytes(b"mine")

    # Installed again over the running program: it is ended, the user's things stay.
    installation.install()
    assert program.wait(timeout=30) == 0
    assert (folder / "my character" / "data.glj").read_bytes() == b"mine"
    assert desktop.registry.read(SETTINGS_KEY, "top_most") is not None

    program = start_and_see_the_character(desktop, installation, links["programs"])
    installation.uninstall()
    assert program.wait(timeout=30) == 0
    assert installation.links() == {}
    assert sorted(path.name for path in folder.iterdir()) == ["my character"]
    assert desktop.registry.read(SETTINGS_KEY, "top_most") is not None

    installation.install()
    installation.uninstall("/REMOVESETTINGS")
    assert desktop.registry.values(SETTINGS_KEY) is None
