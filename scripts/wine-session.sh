#!/usr/bin/env bash
# Runs a command inside a Wine prefix with an X display, then ends every Wine and X process it
# started. The prefix is a fresh one, removed at the end, unless --prefix names one to keep.
#   [WRAX_WINE_FONTS=none] wine-session.sh [--user-display] [--prefix DIR] [--win32] COMMAND...
# With --user-display the user's own display is used when there is one; otherwise a private
# Xvfb with a window manager (without one Wine waits on every hide) is started. With --win32 the
# session is a 32-bit one: the 32-bit loader in a 32-bit prefix.
set -u

use_user_display=0
kept_prefix=
loader=/usr/lib/wine/wine64 arch=win64
while :; do
  case "${1:-}" in
    --user-display) use_user_display=1; shift ;;
    --prefix) kept_prefix=$2; shift 2 ;;
    --win32) loader=/usr/lib/wine/wine arch=win32; shift ;;
    *) break ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-wine.XXXXXX")
export WINEPREFIX="${kept_prefix:-$work/prefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Debian's "wine" prefers the 32-bit loader whenever wine32 is installed, and a 64-bit prefix
# would then also be set up on its 32-bit side, which a 64-bit-only kernel cannot run. Each
# session gets its loader by name, for "wine" and for Wine's own tools alike.
mkdir "$work/bin"
for tool in wine wine-stable; do
  printf '#!/bin/sh\nexec %s "$@"\n' "$loader" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
export PATH="$work/bin:$PATH" WINELOADER=$loader WINEARCH=$arch
pids=()

cleanup() {
  # A Wine program still starting (slowly, on a loaded machine) when the wineserver is told to end
  # joins it afterwards and keeps it up: end it again until it stays ended.
  for _ in 1 2 3 4 5 6; do
    wineserver -k >/dev/null 2>&1
    timeout 10 wineserver -w >/dev/null 2>&1 && break
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$use_user_display" = 1 ] && [ -n "${DISPLAY:-}" ]; then
  :
else
  if [ "$use_user_display" = 1 ]; then
    echo "No display found: running on a private Xvfb display, which nobody sees."
  fi
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "wine-session: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
fi

wineboot -i >/dev/null 2>&1
# Wine's own fonts (MS Sans Serif among them) keep text metrics the same on every machine;
# Debian's Wine does not put them into a new prefix by itself. WRAX_WINE_FONTS=none leaves them
# out, as a player's fresh prefix has it: the text then comes in whatever face the system gives.
if [ "${WRAX_WINE_FONTS:-}" != none ]; then
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
fi
# Keep one wineserver for the whole session, and start Wine's services once with their output
# sent away, so they never hold the caller's output pipe open.
wineserver -p
wine cmd /c exit >/dev/null 2>&1 </dev/null
# Wine stops its services (COM's RpcSs among them) when no program runs, and they do not always
# come back; one idle program keeps them up between the test programs.
# It reads commands from a pipe that this script holds open until it ends.
mkfifo "$work/keep-alive"
wine cmd <"$work/keep-alive" >/dev/null 2>&1 &
exec 9>"$work/keep-alive"

"$@"
