#!/usr/bin/env bash
# The real Quake 3 engine runs the scripts wrax.exe writes: Debian's ioquake3 with OpenArena's
# data loads a map and, for each prefix below, execs wrax1.cfg, records, and execs wrax0.cfg. A
# demo must land under the name the start script held, and no recording may be lost. Then the
# demo reader (the native build's tests/demo_info_dump) reads what the engine records: the map,
# the server's name, the player and the length of a recording of known time, "cut short" for one
# whose engine was killed, and a protocol 68 demo of a second engine. Prints one TAP line a case
# ("ok N - what", "not ok N - what") and exits non-zero when one failed.
#   ioquake3_demos.sh WRAX_EXE   (inside scripts/wine-session.sh, which gives Wine and a display)
# The reader's tool is build/native/tests/demo_info_dump (cmake --build --preset native), or
# WRAX_DEMO_INFO_DUMP.
set -u
export LC_ALL=C # names are bytes: a code-page letter is one byte, as the game writes it

exe=$(realpath "$1")
dump=${WRAX_DEMO_INFO_DUMP:-$(dirname "$(realpath "$0")")/../../build/native/tests/demo_info_dump}
engine=/usr/lib/ioquake3/ioquake3
work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-engine.XXXXXX")
game=$work/game
demos=$game/baseq3/demos
engine_pid= wrax_pid= engine68_pid=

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
  if [ -n "$engine68_pid" ]; then
    kill -9 "$engine68_pid" 2>/dev/null
    wait "$engine68_pid" 2>/dev/null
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
# protocol as Debian's openarena wrapper sets it. The server's and the player's names, with colour
# codes, are for the reader's cases at the end.
engine_args=(+set dedicated 0 +set net_enabled 0 +set s_initsound 0 +set cl_renderer opengl1
  +set r_mode 3 +set r_fullscreen 0 +set cl_motd 0 +set com_basegame baseoa +set fs_game baseq3
  +set fs_basepath "$game" +set fs_homepath "$game" +set vm_game 0 +set vm_cgame 0 +set vm_ui 0
  +set sv_hostname "Wrax ^1Engine^7 Stage" +set name "^2Demo^7Reader" +set bot_enable 1)
"$engine" "${engine_args[@]}" +set com_legacyprotocol 71 +set com_protocol 71 +devmap oa_dm1 \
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
start_wrax() { # prefix format [switch]
  printf 'NamePrefix=%s\r\nNameFormat=%s\r\nQ3Folder=Z:%s\\\r\n' "$1" "$2" "${game//\//\\}" \
    >"$work/app/wrax.ini"
  rm -f "$game/baseq3/wrax1.cfg"
  wine "$work/app/wrax.exe" ${3:+"$3"} >/dev/null 2>&1 &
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

# Tried as a player would: Wrax in the notification area, as the Run key starts it, while the
# engine records twice. The icon's tip then names the last demo with its map and length, and
# Recent demos offers both, newest first, each with what it holds and when the game last wrote
# it. The engine is a native program, whose hold on a demo Wine cannot see: Wrax reads each demo
# as it appears and again at a pass once it has changed, ten seconds at most.
e2e=$(dirname "$exe")/../tests/e2e
number=$((number + 1))
recorded=()
trial_ok=0
look=
if start_wrax "trial_" "ddmmmyy-hhnnss" /tray; then
  record
  within 50 name_is_not "${recorded[-1]}" || true
  record
  declare -A holds
  for name in "${recorded[@]}"; do
    # DemoSummary's "oa_dm1, m:ss", whole seconds.
    seconds=$(($(sed -n 's/^length_ms=//p' <<<"$("$dump" "$demos/$name.dm_71")") / 1000))
    holds[$name]="oa_dm1, $((seconds / 60)):$(printf %02d $((seconds % 60)))"
  done
  last=${recorded[1]}
  tip="Last demo: $last.dm_71 (${holds[$last]})"
  for _ in $(seq 30); do
    look=$(wine "$e2e/tray_look.exe" "$e2e/menu_probe.dll" 2>/dev/null | tr -d '\r')
    grep -qxF "$tip" <<<"$look" && break
    sleep 1
  done
  when() { LC_ALL=C date -r "$demos/$1.dm_71" '+%-d %b %H:%M'; }
  first=${recorded[0]}
  grep -qxF "$tip" <<<"$look" &&
    grep -qxF ">&1 ${holds[$last]} - $(when "$last")" <<<"$look" &&
    grep -qxF ">&2 ${holds[$first]} - $(when "$first")" <<<"$look" && trial_ok=1
fi
stop_wrax
if [ "$trial_ok" = 1 ]; then
  echo "ok $number - after two recordings the icon's tip names the last one's map and length, and Recent demos lists both, newest first"
else
  failed=1
  echo "not ok $number - after two recordings the icon's tip names the last one's map and length, and Recent demos lists both, newest first"
  echo "#   recorded: ${recorded[*]:-none}"
  sed 's/^/#   /' <<<"${look:-<nothing seen>}"
fi

# The reader's cases. Each prints what the reader found when it fails.
pass() {
  number=$((number + 1))
  echo "ok $number - $1"
}
fail() { # what, details...
  number=$((number + 1))
  failed=1
  echo "not ok $number - $1"
  shift
  printf '#   %s\n' "$@"
}
found() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }
# The reader's lines, for fail's details.
lines_of() { mapfile -t reader_lines <<<"$1"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
log_has() { grep -aqF -- "$2" "$1"; }

if [ ! -x "$dump" ]; then
  fail "the demo reader's tool is there (build the native preset)" "missing: $dump"
  echo "1..$number"
  exit 1
fi

# A recording of known length: timed from the engine's "recording to" to the stop command.
say "record reader-known"
within 50 engine_has "recording to demos/reader-known.dm_71" || true
started=$(now_ms)
sleep 4
say "stoprecord"
stopped=$(now_ms)
within 50 engine_has "Stopped demo" || true
sleep 0.3
info=$("$dump" "$demos/reader-known.dm_71")
expected=$((stopped - started))
length=$(found length_ms "$info")
if [ "$(found read "$info")" = 1 ] && [ "$(found map "$info")" = oa_dm1 ] &&
  [ "$(found server "$info")" = "Wrax Engine Stage" ] &&
  [ "$(found recorder "$info")" = DemoReader ] && [ "$(found mod "$info")" = baseq3 ] &&
  [ "$(found ending "$info")" = finished ] && [ -n "$length" ] &&
  [ $((length > expected ? length - expected : expected - length)) -le 1000 ]; then
  pass "the reader gives the map, server, player and length (${length} ms of ${expected} ms) of a recording"
else
  lines_of "$info"
  fail "the reader gives the map, server, player and length of a recording" \
    "timed: ${expected} ms" "${reader_lines[@]}"
fi

# A recording whose engine is killed: bots give it enough to write that the engine's buffer has
# been flushed at least once (4,096 bytes) before the kill.
for bot in sarge grunt major tony kyonshi; do
  say "addbot $bot 3"
done
sleep 1
say "record reader-killed"
within 50 engine_has "recording to demos/reader-killed.dm_71" || true
sleep 3
kill -9 "$engine_pid" 2>/dev/null
wait "$engine_pid" 2>/dev/null
engine_pid=
exec 3>&-
info=$("$dump" "$demos/reader-killed.dm_71")
if [ "$(found read "$info")" = 1 ] && [ "$(found ending "$info")" = "cut short" ] &&
  [ "$(found map "$info")" = oa_dm1 ]; then
  pass "a demo whose engine was killed while recording is cut short ($(stat -c %s "$demos/reader-killed.dm_71") bytes)"
else
  lines_of "$info"
  fail "a demo whose engine was killed while recording is cut short" \
    "size: $(stat -c %s "$demos/reader-killed.dm_71" 2>/dev/null)" "${reader_lines[@]}"
fi

# Protocol 68, the original game's, as a second engine records it (com_protocol; ioq3
# code/client/cl_main.c CL_Record_f names the demo by it).
started= stopped=
mkfifo "$work/console68"
"$engine" "${engine_args[@]}" +set com_legacyprotocol 68 +set com_protocol 68 +devmap oa_dm1 \
  <"$work/console68" >"$work/engine68.log" 2>&1 &
engine68_pid=$!
exec 4>"$work/console68"
if within 300 log_has "$work/engine68.log" "entered the game"; then
  printf 'record reader-68\n' >&4
  within 50 log_has "$work/engine68.log" "recording to demos/reader-68.dm_68" || true
  started=$(now_ms)
  sleep 2
  printf 'stoprecord\n' >&4
  stopped=$(now_ms)
  within 50 log_has "$work/engine68.log" "Stopped demo" || true
fi
printf 'quit\n' >&4 2>/dev/null
exec 4>&-
for _ in $(seq 50); do
  kill -0 "$engine68_pid" 2>/dev/null || break
  sleep 0.1
done
info=$("$dump" "$demos/reader-68.dm_68")
expected=$((${stopped:-0} - ${started:-0}))
length=$(found length_ms "$info")
if [ "$(found read "$info")" = 1 ] && [ "$(found map "$info")" = oa_dm1 ] &&
  [ "$(found recorder "$info")" = DemoReader ] && [ "$(found ending "$info")" = finished ] &&
  [ -n "$length" ] && [ $((length > expected ? length - expected : expected - length)) -le 1000 ]; then
  pass "the reader reads a protocol 68 demo (${length} ms of ${expected} ms)"
else
  lines_of "$info"
  fail "the reader reads a protocol 68 demo" "timed: ${expected} ms" "${reader_lines[@]}"
fi

echo "1..$number"
exit "$failed"
