#!/usr/bin/env bash
# The real Quake 3 engine runs the scripts wrax.exe writes: Debian's ioquake3 with OpenArena's
# data loads a map and, for each prefix below, execs wrax1.cfg, records, and execs wrax0.cfg. A
# demo must land under the name the start script held, and no recording may be lost. Prints one
# TAP line a case ("ok N - what", "not ok N - what") and exits non-zero when one failed.
#   ioquake3_demos.sh WRAX_EXE   (inside scripts/wine-session.sh, which gives Wine and a display)
set -u
export LC_ALL=C # names are bytes: a code-page letter is one byte, as the game writes it

exe=$(realpath "$1")
engine=/usr/lib/ioquake3/ioquake3
work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-engine.XXXXXX")
game=$work/game
demos=$game/baseq3/demos
engine_pid= wrax_pid=

# The engine is asked to quit and given a few seconds: killed while it shuts down, it can hang.
cleanup() {
  [ -n "$wrax_pid" ] && kill "$wrax_pid" 2>/dev/null && wait "$wrax_pid" 2>/dev/null
  if [ -n "$engine_pid" ]; then
    { say "quit" && exec 3>&-; } 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "$engine_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$engine_pid" 2>/dev/null
    wait "$engine_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The Quake 3 folder Wrax is given: a game program it knows and the base folder it writes into.
mkdir -p "$game/baseq3" "$game/baseoa" "$work/app"
: >"$game/ioquake3.exe"
cp "$exe" "$work/app/wrax.exe"
# OpenArena is a game of its own on this engine: its data (Debian's openarena-data and
# openarena packages) is the base game, baseoa, and baseq3 runs as the mod (fs_game), which the
# engine searches first and records into (ioquake/ioq3 code/qcommon/files.c FS_Startup). Its
# pk3 files hold stand-in game code; the real code is the native libraries beside them.
ln -s /usr/share/games/openarena/baseoa/*.pk3 "$game/baseoa/"
ln -s /usr/lib/openarena/baseoa/*.so "$game/baseoa/"

# The engine reads console commands from standard input when it is not a terminal
# (code/sys/con_tty.c CON_Input): a pipe this script holds open feeds it.
mkfifo "$work/console"
# Loopback only, no sound, the plain OpenGL renderer on the display's software GL; OpenArena's
# protocol as Debian's openarena wrapper sets it.
"$engine" +set dedicated 0 +set net_enabled 0 +set s_initsound 0 +set cl_renderer opengl1 \
  +set r_mode 3 +set r_fullscreen 0 +set cl_motd 0 +set com_basegame baseoa +set fs_game baseq3 \
  +set fs_basepath "$game" +set fs_homepath "$game" +set com_legacyprotocol 71 \
  +set com_protocol 71 +set vm_game 0 +set vm_cgame 0 +set vm_ui 0 +devmap oa_dm1 \
  <"$work/console" >"$work/engine.log" 2>&1 &
engine_pid=$!
exec 3>"$work/console"

say() { printf '%s\n' "$*" >&3; }

# Waits up to $1 tenths of a second for the command after it to succeed.
within() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

script_name() { sed -n 's/^record "\(.*\)"\r$/\1/p' "$game/baseq3/wrax1.cfg" 2>/dev/null; }
has_name() { [ -n "$(script_name)" ]; }
name_is_not() { [ "$(script_name)" != "$1" ]; }
engine_has() { grep -aqF -- "$1" "$work/engine.log"; }

# One recording: the name the start script holds as the engine runs it.
record() {
  local name
  name=$(script_name)
  say "exec wrax1.cfg"
  within 30 engine_has "$name" || true
  sleep 0.5
  say "exec wrax0.cfg"
  sleep 0.5
  recorded+=("$name")
}

# Starts wrax.exe on a settings file with this prefix and format, and waits for its scripts.
start_wrax() { # prefix format
  printf 'NamePrefix=%s\r\nNameFormat=%s\r\nQ3Folder=Z:%s\\\r\n' "$1" "$2" "${game//\//\\}" \
    >"$work/app/wrax.ini"
  rm -f "$game/baseq3/wrax1.cfg"
  wine "$work/app/wrax.exe" >/dev/null 2>&1 &
  wrax_pid=$!
  within 300 has_name
}

stop_wrax() {
  kill "$wrax_pid" 2>/dev/null
  wait "$wrax_pid" 2>/dev/null
  wrax_pid=
}

number=0
failed=0
run_case() { # what prefix format recordings
  local what=$1 before after expected name
  number=$((number + 1))
  recorded=()
  before=$(ls "$demos" 2>/dev/null | wc -l)
  if start_wrax "$2" "$3"; then
    record
    # The next recording as soon as the folder watch has moved the name on, well within the ten
    # seconds of a tick; without a new name it would record over the first.
    for _ in $(seq 2 "$4"); do
      within 50 name_is_not "${recorded[-1]}" || true
      record
    done
  fi
  stop_wrax
  after=$(ls "$demos" 2>/dev/null | wc -l)
  local ok=1
  for name in "${recorded[@]}"; do
    [ -n "$name" ] && [ -f "$demos/$name.dm_71" ] || ok=0
  done
  expected=$4
  [ "${#recorded[@]}" -eq "$expected" ] && [ $((after - before)) -eq "$expected" ] || ok=0
  if [ "$ok" = 1 ]; then
    echo "ok $number - $what"
  else
    failed=1
    echo "not ok $number - $what"
    echo "#   names in the start script: ${recorded[*]:-none}"
    echo "#   demos: $(ls "$demos" 2>/dev/null | tr '\n' ' ')"
    grep -aE "refusing|couldn't open|recording to" "$work/engine.log" | tail -n 4 | sed 's/^/#   engine: /'
  fi
}

if ! within 300 engine_has "entered the game"; then
  echo "not ok 1 - the engine loads a map"
  sed 's/^/#   /' "$work/engine.log" | tail -n 20
  exit 1
fi

# A dotted prefix and a pattern ending in a dot give "..": ioquake3's FS_CreatePath refuses
# such a path, and without a name that avoids it nothing is recorded.
run_case "a prefix with dots" "acc.." "yyyymmdd-hhnnss." 1
run_case "a letter outside ASCII (code page 1252)" $'J\xf6rg_' "ddmmmyy-hhnnss" 1
run_case "the longest name" "$(printf 'long%.0s' {1..20})_" "yyyymmdd-hhnnss" 1
# Minutes only: a tick within the minute brings no new name, only the folder watch does.
run_case "two quick recordings" "quick_" "ddmmmyy-hhnn" 2

echo "1..$number"
exit "$failed"
