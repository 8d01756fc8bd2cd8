#!/usr/bin/env bash
# Makes the release a Windows user downloads, in dist/: Nimbet-<version>-win64.zip,
# Nimbet-<version>-win32.zip and the installer Nimbet-<version>-setup.exe. Sets up and builds both
# Windows programs first (quick when they are built); scripts/package_release.py tells the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" windows-x86_64 windows-i686 | { grep -v '^\[' || true; }
/usr/bin/python3 "$root/scripts/package_release.py" "$@"
