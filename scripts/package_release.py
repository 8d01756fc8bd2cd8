#!/usr/bin/env python3
"""Writes the release files from the two Windows build trees (scripts/package.sh builds them and
runs this):

    dist/Nimbet-<version>-win64.zip    the 64-bit programs, the default character, README.txt and
    dist/Nimbet-<version>-win32.zip    the licences, in one folder Nimbet-<version>/
    dist/Nimbet-<version>-setup.exe    the per-user installer holding both (NSIS)

The version is the project's, from CMakeLists.txt. The zips are the same bytes from run to run:
their entries are sorted and dated at the last commit's time. Everything is made in a work
folder inside dist/ and moved to its final name only once all three are made, so a failed or
interrupted run leaves no file under a final name that it did not finish.
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
PROGRAMS = ("Nimbet.exe", "nimbet-scene.exe", "nimbet-import.exe")
CHARACTER_FOLDER = "character"

# The licence of each library linked into the programs, as Debian's copyright file of the package
# it is built from states it in full. The importer's libraries only where the importer is.
PROGRAM_LICENCES = {
    "expat": "libexpat1-dev",
    "meshoptimizer": "libmeshoptimizer-dev",
    "mingw-w64-runtime": "mingw-w64-common",
    "gcc-runtime-libstdc++": "gcc-mingw-w64-base",
}
IMPORTER_LICENCES = {
    "assimp": "libassimp-dev",
    "zlib": "libz-mingw-w64-dev",
    "utfcpp": "libutfcpp-dev",
    "nlohmann-json": "nlohmann-json3-dev",
    "stb": "libstb-dev",
}
COPYRIGHT_FILE = "/usr/share/doc/{}/copyright"


class PackageError(Exception):
    pass


def project_version() -> str:
    found = re.search(r"project\(Nimbet VERSION ([0-9]+\.[0-9]+\.[0-9]+)",
                      (ROOT / "CMakeLists.txt").read_text())
    if not found:
        raise PackageError("no project version in CMakeLists.txt")
    return found.group(1)


def source_time() -> int:
    """The last commit's time, so that two runs from one commit date their entries alike."""
    try:
        out = subprocess.run(["git", "-C", str(ROOT), "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        return max(int(out), 315532800)  # a zip cannot date anything before 1980
    except (OSError, subprocess.CalledProcessError, ValueError):
        return 315532800


# [SECTION] The release folder

def windows_text(text: str) -> bytes:
    """UTF-8 with a byte-order mark and CR LF line ends, as Notepad opens it everywhere."""
    return b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def stage(build: Path, folder: Path, version: str) -> None:
    """The unpacked release of one build tree: what its zip holds and its installer installs."""
    if not (build / "Nimbet.exe").is_file():
        raise PackageError(f"{build / 'Nimbet.exe'} is missing: build it first")
    if not (build / CHARACTER_FOLDER / "data.glj").is_file():
        raise PackageError(f"{build / CHARACTER_FOLDER} holds no character: build it first")
    folder.mkdir(parents=True)
    for program in PROGRAMS:
        if (build / program).is_file():
            shutil.copyfile(build / program, folder / program)
    shutil.copytree(build / CHARACTER_FOLDER, folder / CHARACTER_FOLDER,
                    copy_function=shutil.copyfile)
    readme = (ROOT / "release" / "README.txt").read_text(encoding="utf-8")
    (folder / "README.txt").write_bytes(windows_text(readme.replace("@VERSION@", version)))
    licences = dict(PROGRAM_LICENCES)
    if (folder / "nimbet-import.exe").exists():
        licences.update(IMPORTER_LICENCES)
    (folder / "licenses").mkdir()
    for name, package in sorted(licences.items()):
        source = Path(COPYRIGHT_FILE.format(package))
        if not source.is_file():
            raise PackageError(f"{source} is missing: run scripts/setup.sh")
        (folder / "licenses" / f"{name}.txt").write_bytes(
            windows_text(source.read_text(encoding="utf-8", errors="replace")))


def release_entries(folder: Path) -> list[Path]:
    """Every file and folder below `folder`, in one fixed order."""
    return sorted(folder.rglob("*"), key=lambda path: path.relative_to(folder).as_posix())


def write_zip(folder: Path, zip_path: Path, when: int) -> None:
    """The folder as one top-level folder of the zip, the same bytes for the same files."""
    date_time = time.gmtime(when)[:6]

    def entry(name: str, directory: bool) -> zipfile.ZipInfo:
        info = zipfile.ZipInfo(name + ("/" if directory else ""), date_time)
        info.create_system = 0  # MS-DOS attributes, which Windows reads
        info.external_attr = 0x10 if directory else 0x20
        info.compress_type = zipfile.ZIP_STORED if directory else zipfile.ZIP_DEFLATED
        return info

    with zipfile.ZipFile(zip_path, "w") as archive:
        archive.writestr(entry(folder.name, True), b"")
        for path in release_entries(folder):
            name = f"{folder.name}/{path.relative_to(folder).as_posix()}"
            if path.is_dir():
                archive.writestr(entry(name, True), b"")
            else:
                archive.writestr(entry(name, False), path.read_bytes(), compresslevel=9)


# [SECTION] The installer

def uninstall_lines(folders: list[Path]) -> str:
    """The uninstaller's lines: delete each file either build installs, then each folder, deepest
    first, only when empty, so that what the user added stays."""
    files: set[str] = set()
    directories: set[str] = set()
    for folder in folders:
        for path in release_entries(folder):
            relative = str(path.relative_to(folder)).replace("/", "\\")
            (directories if path.is_dir() else files).add(relative)
    lines = [f'Delete "$INSTDIR\\{name}"' for name in sorted(files)]
    lines += [f'RMDir "$INSTDIR\\{name}"'
              for name in sorted(directories, key=lambda name: (-name.count("\\"), name))]
    return "\n".join(lines) + "\n"


def make_installer(version: str, stage64: Path, stage32: Path, work: Path, out: Path,
                   amd64: bool = False) -> None:
    file_list = work / "uninstall_files.nsh"
    file_list.write_text(uninstall_lines([stage64, stage32]), encoding="utf-8")
    makensis = os.environ.get("NIMBET_MAKENSIS", "makensis")
    command = [makensis, "-V2", "-WX", "-INPUTCHARSET", "UTF8", *(["-DAMD64"] if amd64 else []),
               f"-DVERSION={version}", f"-DSTAGE64={stage64}", f"-DSTAGE32={stage32}",
               f"-DFILE_LIST={file_list}", f"-DICON={ROOT / 'app' / 'nimbet.ico'}",
               f"-DOUTFILE={out}", str(ROOT / "release" / "nimbet.nsi")]
    try:
        result = subprocess.run(command, capture_output=True, text=True)
    except OSError as error:
        raise PackageError(f"{makensis}: {error}; run scripts/setup.sh") from error
    if result.returncode != 0 or not out.is_file():
        raise PackageError(f"makensis failed:\n{result.stdout}{result.stderr}")


# [SECTION] One run

def package(build64: Path, build32: Path, dist: Path, amd64_installer: Path | None) -> list[Path]:
    version = project_version()
    when = source_time()
    dist.mkdir(parents=True, exist_ok=True)
    work = dist / ".work"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()
    try:
        release = f"Nimbet-{version}"
        made = {}
        for build, bits in ((build64, "win64"), (build32, "win32")):
            folder = work / bits / release
            stage(build, folder, version)
            made[f"{release}-{bits}.zip"] = work / f"{release}-{bits}.zip"
            write_zip(folder, made[f"{release}-{bits}.zip"], when)
        made[f"{release}-setup.exe"] = work / f"{release}-setup.exe"
        stages = (work / "win64" / release, work / "win32" / release)
        make_installer(version, *stages, work, made[f"{release}-setup.exe"])
        if amd64_installer:
            make_installer(version, *stages, work, work / "amd64-setup.exe", amd64=True)
            amd64_installer.parent.mkdir(parents=True, exist_ok=True)
            os.replace(work / "amd64-setup.exe", amd64_installer)
        finals = []
        for name, path in made.items():
            os.replace(path, dist / name)
            finals.append(dist / name)
        return finals
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build64", type=Path, default=ROOT / "build" / "windows-x86_64")
    parser.add_argument("--build32", type=Path, default=ROOT / "build" / "windows-i686")
    parser.add_argument("--dist", type=Path, default=ROOT / "dist")
    parser.add_argument("--amd64-installer", type=Path, metavar="PATH",
                        help="also write the installer as a 64-bit program here, for machines "
                             "that run no 32-bit code (the end-to-end tests run it)")
    options = parser.parse_args()
    # Ended from outside, the work folder is still removed on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        for path in package(options.build64, options.build32, options.dist,
                            options.amd64_installer):
            print(f"package: {path} ({path.stat().st_size} bytes)")
    except PackageError as error:
        print(f"package: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
