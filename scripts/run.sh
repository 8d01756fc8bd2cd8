#!/usr/bin/env bash
# Sets up, builds and runs the mascot with the default character.
# With a usable X display it runs there, on the desktop, until you end it. Without one it runs on
# a private Xvfb for a few seconds, saves a screenshot and prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build.sh windows-x86_64 | { grep -v '^\[' || true; }

character="$root/build/windows-x86_64/character"
mkdir -p "$character"
program="$root/build/windows-x86_64/Nimbet.exe"
wine=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  cd "$character"
  exec "$wine" "$program"
fi

# No display: a private X server and Wine prefix, both kept under build/ between runs.
export WINEPREFIX="$root/build/run-prefix" WINEARCH=win64
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1024x768x24 +extension GLX -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  "${wine%/*}/wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xsetroot -solid '#3050a0'

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run: creating a Wine prefix in $WINEPREFIX (once)"
  "$wine" wineboot -i >/dev/null 2>&1
  # Japanese text in message boxes needs a font that has it.
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d IPAPGothic /f >/dev/null
fi

(cd "$character" && exec "$wine" "$program") &
program_pid=$!
sleep "${NIMBET_RUN_SECONDS:-8}"
screenshot="$root/build/nimbet-screenshot.png"
import -window root "$screenshot"
echo "run: screenshot of the desktop: $screenshot"
