#!/usr/bin/env bash
# Takes the README's pictures of the main window (at 96 and at 144 DPI) and the format help
# window: the 64-bit program under Wine on a private Xvfb, with a sample game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax >/dev/null
out=$PWD/docs
mkdir -p "$out"
scripts/wine-session.sh bash -c '
  set -euo pipefail
  # Inside the prefix, so the folder box shows a plain C: path.
  demo=$WINEPREFIX/drive_c/Wrax
  mkdir -p "$demo" "$WINEPREFIX/drive_c/Games/Quake2/baseq2"
  touch "$WINEPREFIX/drive_c/Games/Quake2/quake2.exe"
  cp build/win64/shell/wrax.exe "$demo/"
  printf "%s\r\n" "NamePrefix=ctf_" "Q2Folder=C:\\Games\\Quake2\\" > "$demo/wrax.ini"
  (cd "$demo" && wine wrax.exe) &
  for _ in $(seq 100); do main=$(xdotool search --name "^Wrax\$" 2>/dev/null | head -n1) && break; sleep 0.1; done
  sleep 1
  import -window "$main" -frame "$1/main-window.png"
  xdotool mousemove --window "$main" 181 64 click 1
  for _ in $(seq 100); do help=$(xdotool search --name "^Wrax Format Help\$" 2>/dev/null | head -n1) && break; sleep 0.1; done
  sleep 1
  import -window "$help" -frame "$1/help-window.png"
  wine taskkill /im wrax.exe >/dev/null 2>&1
  wait
  # Wine takes the display DPI from these values when a program starts.
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wine reg add "HKCC\\Software\\Fonts" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  (cd "$demo" && wine wrax.exe) &
  sleep 1
  for _ in $(seq 100); do main=$(xdotool search --name "^Wrax\$" 2>/dev/null | head -n1) && break; sleep 0.1; done
  sleep 1
  import -window "$main" -frame "$1/main-window-144dpi.png"
  wine taskkill /im wrax.exe >/dev/null 2>&1
  wait
' screenshots "$out"
ls -l "$out"
