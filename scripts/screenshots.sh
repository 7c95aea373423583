#!/usr/bin/env bash
# Takes the README's pictures of the main window (at 96 and at 144 DPI), of its emblems warning of
# a missing game program and a failed write, of the format help window, and of the notification-
# area icon's tip, its menu and its Recent demos: the 64-bit program under Wine on a private Xvfb,
# with two sample game folders and real demos of both games from tests/data/demos.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax >/dev/null
out=$PWD/docs
mkdir -p "$out"
scripts/wine-session.sh bash -c '
  set -euo pipefail
  # Inside the prefix, so the folder boxes show plain C: paths.
  demo=$WINEPREFIX/drive_c/Wrax
  games=$WINEPREFIX/drive_c/Games
  mkdir -p "$demo" "$games/Quake2/baseq2" "$games/Quake3/baseq3"
  touch "$games/Quake2/quake2.exe" "$games/Quake3/quake3.exe"
  cp build/win64/shell/wrax.exe "$demo/"
  printf "%s\r\n" "NamePrefix=ctf_" "Q2Folder=C:\\Games\\Quake2\\" "Q3Folder=C:\\Games\\Quake3\\" > "$demo/wrax.ini"
  wait_for() {
    for _ in $(seq 100); do xdotool search --name "$1" 2>/dev/null | head -n1 && return; sleep 0.1; done
  }
  start() {
    # Away from the window, where the pointer shows no tooltip.
    xdotool mousemove 0 0
    (cd "$demo" && wine wrax.exe) &
    main=$(wait_for "^Wrax\$")
    sleep 1
  }
  stop() {
    wine taskkill /im wrax.exe >/dev/null 2>&1
    wait
  }
  start
  import -window "$main" -frame "$1/main-window.png"
  xdotool mousemove --window "$main" 181 64 click 1
  help=$(wait_for "^Wrax Format Help\$")
  sleep 1
  import -window "$help" -frame "$1/help-window.png"
  stop
  # Quake 2 without its program, and a start script of Quake 3 that may not be replaced.
  rm "$games/Quake2/quake2.exe"
  echo > "$games/Quake3/baseq3/wrax1.cfg"
  wine attrib +r "C:\\Games\\Quake3\\baseq3\\wrax1.cfg" >/dev/null 2>&1
  start
  import -window "$main" -frame "$1/main-window-emblems.png"
  stop
  touch "$games/Quake2/quake2.exe"
  wine attrib -r "C:\\Games\\Quake3\\baseq3\\wrax1.cfg" >/dev/null 2>&1
  # Wine takes the display DPI from these values when a program starts.
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wine reg add "HKCC\\Software\\Fonts" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  start
  import -window "$main" -frame "$1/main-window-144dpi.png"
  stop
  wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  wine reg add "HKCC\\Software\\Fonts" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  # Started as Windows starts it at log-on, the Run value in place, with demos of both games on
  # disk from the evening before, then a demo recorded. Without a system tray on the display,
  # Wine shows the icon in a window of its own, top left.
  wine reg add "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run" /v Wrax \
    /d "\"C:\\Wrax\\wrax.exe\" /tray" /f >/dev/null 2>&1
  mkdir -p "$games/Quake2/baseq2/demos" "$games/Quake3/baseq3/demos"
  plant() {
    cp "tests/data/demos/$1" "$games/$2"
    touch -d "$3" "$games/$2"
  }
  plant q2/box-5s.dm2 Quake2/baseq2/demos/ctf_08Jan00-203015.dm2 "2000-01-08 20:30:20"
  plant q3/oa_dm1-bots.dm_71 Quake3/baseq3/demos/ctf_08Jan00-211002.dm_71 "2000-01-08 21:10:08"
  plant q3/oa_dm1-cut.dm_71 Quake3/baseq3/demos/ctf_08Jan00-213544.dm_71 "2000-01-08 21:35:53"
  xdotool mousemove 0 0
  (cd "$demo" && wine wrax.exe /tray) &
  tray=$(wait_for "^Wine System Tray\$")
  sleep 1
  cp tests/data/demos/q3/oa_dm1-3s.dm_71 "$games/Quake3/baseq3/demos/ctf_09Jan00-211407.dm_71"
  sleep 1
  x=$(xwininfo -id "$tray" | awk "/Absolute upper-left X/ {print \$4}")
  y=$(xwininfo -id "$tray" | awk "/Absolute upper-left Y/ {print \$4}")
  # A move within the icon shows its tip.
  xdotool mousemove $((x + 10)) $((y + 10)); sleep 0.3; xdotool mousemove $((x + 11)) $((y + 10))
  sleep 2
  import -window root -crop 330x66+0+$y "$1/tray-tip.png"
  xdotool click 3
  sleep 1
  import -window root -crop 170x124+0+$y "$1/tray-menu.png"
  # A click on its third item, "Recent demos", opens the submenu.
  xdotool mousemove $((x + 60)) $((y + 56)) click 1
  sleep 1
  import -window root -crop 368x124+0+$y "$1/recent-demos.png"
  xdotool key Escape Escape
  stop
' screenshots "$out"
ls -l "$out"
