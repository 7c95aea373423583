#!/usr/bin/env bash
# CPU time wrax.exe takes while idle under Wine on a private Xvfb, against the same job done bare
# (tests/bench/bare_writer.c: a hidden window that writes a start script of a fresh name, as long
# as Wrax's, into each base folder every ten seconds, whole, through a temporary file): both games
# installed, a mod each, and 800 demos on disk. Over SECONDS seconds after each program has
# settled it reads the scheduler's nanoseconds (/proc/PID/task/*/schedstat) of the program's own
# threads and of the prefix's wineserver, which every Wine program asks for its file and window
# calls. The wineserver's background, taken the same way while an idle window (the bare writer
# given no folders) runs instead, is taken off each program's share. ROUNDS times each in turn,
# it prints every run, then the medians and their ratios to the bare job's: the program's threads
# alone, and with its wineserver share.
#   scripts/idle-cpu.sh [SECONDS] [ROUNDS]   (WRAX_EXE=path measures another build of wrax.exe;
#   WRAX_BASELINE=path measures that build too, in the same rounds, to compare two in one run;
#   WRAX_TRAY=1 starts Wrax as the Run key does, /tray: in the notification area, as players leave
#   it, rather than with its window shown)
set -euo pipefail
cd "$(dirname "$0")/.."
span=${1:-60}
rounds=${2:-3}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${WRAX_EXE:-build/win64/shell/wrax.exe}" "$work/wrax.exe"
if [ -n "${WRAX_BASELINE:-}" ]; then
  mkdir "$work/baseline"
  cp "$WRAX_BASELINE" "$work/baseline/wrax.exe"
fi
x86_64-w64-mingw32-gcc -O2 -mwindows -o "$work/bare_writer.exe" tests/bench/bare_writer.c
for game in q2:quake2:baseq2:dm2 q3:quake3:baseq3:dm_68; do
  IFS=: read -r folder exe base extension <<<"$game"
  mkdir -p "$work/$folder/$base/demos" "$work/$folder/mymod/demos"
  touch "$work/$folder/$exe.exe"
  for n in $(seq 300); do touch "$work/$folder/$base/demos/match$n.$extension"; done
  for n in $(seq 100); do touch "$work/$folder/mymod/demos/mod$n.$extension"; done
done
echo "idle-cpu: load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
scripts/wine-session.sh bash -c '
  set -euo pipefail
  cd "$1"
  span=$2 rounds=$3 tray=$4
  printf "Q2Folder=%s\r\nQ3Folder=%s\r\n" "$(winepath -w q2)\\" "$(winepath -w q3)\\" >wrax.ini
  if [ -d baseline ]; then cp wrax.ini baseline/; fi
  # The session keeps one wineserver for its prefix; other sessions on the machine have their own.
  server=
  for pid in $(pgrep -x "wineserver(64)?"); do
    if tr "\0" "\n" </proc/"$pid"/environ | grep -qxF "WINEPREFIX=$WINEPREFIX"; then server=$pid; fi
  done
  [ -n "$server" ] || { echo "idle-cpu: no wineserver of $WINEPREFIX" >&2; exit 1; }
  # Nanoseconds run by the threads of a process that are alive now ("%d" would stop at 2^31 in
  # mawk, the awk of Debian).
  runtime() {
    { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk "{s += \$1} END {printf \"%.0f\", s}"
  }
  # Starts a program, lets it settle, and prints the nanoseconds of its threads and of the
  # wineserver over the span, and the span.
  # The Wine loader execs into the Windows process, so the job id is the program itself.
  measure() {
    local name=$1 pid p0 p1 s0 s1 t0 t1
    shift
    wine "$@" >/dev/null 2>&1 &
    pid=$!
    if [ "$name" = wrax.exe ] && [ -z "$tray" ]; then
      until xdotool search --onlyvisible --name "^Wrax\$" >/dev/null 2>&1; do sleep 0.05; done
    fi
    sleep 15  # startup over, a tick or two passed
    p0=$(runtime "$pid") s0=$(runtime "$server") t0=$(date +%s%N)
    sleep "$span"
    p1=$(runtime "$pid") s1=$(runtime "$server") t1=$(date +%s%N)
    grep -q "$name" /proc/"$pid"/cmdline || { echo "idle-cpu: pid $pid is not $name" >&2; exit 1; }
    [ -d /proc/"$server" ] || { echo "idle-cpu: the wineserver ended" >&2; exit 1; }
    # The bare job writes scripts as long as the live ones Wrax keeps.
    if [ "$1" = wrax.exe ]; then stat -c %s q2/baseq2/wrax1.cfg q3/baseq3/wrax1.cfg >sizes; fi
    kill "$pid"
    wait "$pid" || true
    echo "$((p1 - p0)) $((s1 - s0)) $((t1 - t0))"
  }
  # The services of a fresh prefix keep the wineserver busy for about a minute after it starts.
  sleep 60
  for round in $(seq "$rounds"); do
    echo "$round background $(measure bare_writer.exe bare_writer.exe)" >>runs
    echo "$round wrax $(measure wrax.exe wrax.exe ${tray:+/tray})" >>runs
    { read -r q2bytes; read -r q3bytes; } <sizes
    echo "$round bare $(measure bare_writer.exe bare_writer.exe \
      "$q2bytes" "$(winepath -w q2/baseq2)" "$q3bytes" "$(winepath -w q3/baseq3)")" >>runs
    if [ -d baseline ]; then
      echo "$round baseline $(measure wrax.exe baseline/wrax.exe ${tray:+/tray})" >>runs
    fi
  done
  # Each run: the nanoseconds of its program and their percent of a core, and those of the
  # wineserver less the background rate of the same round over the span of the run.
  awk "
    \$2 == \"background\" { rate[\$1] = \$4 / \$5; }
    { round[NR] = \$1; kind[NR] = \$2; p[NR] = \$3; s[NR] = \$4; t[NR] = \$5; }
    END {
      for (i = 1; i <= NR; ++i) {
        if (kind[i] == \"background\") {
          printf \"  round %d %-10s wineserver %11.0f ns %7.4f %%\n\", round[i], kind[i], s[i],
            100 * s[i] / t[i];
          continue;
        }
        share = s[i] - rate[round[i]] * t[i];
        printf \"  round %d %-10s program %11.0f ns %7.4f %%, wineserver less background %11.0f ns %7.4f %%\n\",
          round[i], kind[i], p[i], 100 * p[i] / t[i], share, 100 * share / t[i];
        print kind[i], 100 * p[i] / t[i], 100 * (p[i] + share) / t[i] >\"percents\";
      }
    }" runs
  { read -r q2bytes; read -r q3bytes; } <sizes
  echo "start scripts written: $q2bytes bytes for Quake 2, $q3bytes for Quake 3"
  median() { sort -g | awk "{a[NR] = \$1} END {print a[int((NR + 1) / 2)]}"; }
  bareOwn=$(awk "\$1 == \"bare\" {print \$2}" percents | median)
  bareAll=$(awk "\$1 == \"bare\" {print \$3}" percents | median)
  echo "bare job: $bareOwn % of a core in its threads, $bareAll % with its wineserver share"
  for kind in wrax baseline; do
    grep -q "^$kind " percents || continue
    own=$(awk -v k="$kind" "\$1 == k {print \$2}" percents | median)
    all=$(awk -v k="$kind" "\$1 == k {print \$3}" percents | median)
    awk -v k="$kind" -v own="$own" -v all="$all" -v bo="$bareOwn" -v ba="$bareAll" \
      -v span="$span" -v rounds="$rounds" "BEGIN {
        printf \"%s idle: %.4f %% in its threads, ratio %.2f; %.4f %% with its wineserver share, ratio %.2f (medians of %d rounds of %d s)\n\",
          k, own, own / bo, all, all / ba, rounds, span }"
  done
' idle "$work" "$span" "$rounds" "${WRAX_TRAY:-}"
echo "idle-cpu: load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
