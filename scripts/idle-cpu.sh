#!/usr/bin/env bash
# CPU time wrax.exe takes while idle under Wine on a private Xvfb, against the same job done bare
# (tests/bench/bare_writer.c: a start script of a fresh name into each base folder every ten
# seconds): both games installed, a mod each, and some hundreds of demos on disk. Reads each
# process's run time (all its threads) over SECONDS seconds after it has settled, PAIRS times
# each in turn, and prints them as percentages of one core with the medians and their ratio.
#   scripts/idle-cpu.sh [SECONDS] [PAIRS]   (WRAX_EXE=path measures another build of wrax.exe;
#   WRAX_BASELINE=path measures that build too, in the same rounds, to compare two in one run)
set -euo pipefail
cd "$(dirname "$0")/.."
span=${1:-60}
pairs=${2:-3}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${WRAX_EXE:-build/win64/shell/wrax.exe}" "$work/wrax.exe"
if [ -n "${WRAX_BASELINE:-}" ]; then
  mkdir "$work/baseline"
  cp "$WRAX_BASELINE" "$work/baseline/wrax.exe"
fi
x86_64-w64-mingw32-gcc -O2 -o "$work/bare_writer.exe" tests/bench/bare_writer.c
for game in q2:quake2:baseq2:dm2 q3:quake3:baseq3:dm_68; do
  IFS=: read -r folder exe base extension <<<"$game"
  mkdir -p "$work/$folder/$base/demos" "$work/$folder/mymod/demos"
  touch "$work/$folder/$exe.exe"
  for n in $(seq 300); do touch "$work/$folder/$base/demos/match$n.$extension"; done
  for n in $(seq 100); do touch "$work/$folder/mymod/demos/mod$n.$extension"; done
done
scripts/wine-session.sh bash -c '
  set -euo pipefail
  cd "$1"
  printf "Q2Folder=%s\r\nQ3Folder=%s\r\n" "$(winepath -w q2)\\" "$(winepath -w q3)\\" >wrax.ini
  if [ -d baseline ]; then cp wrax.ini baseline/; fi
  # Nanoseconds run by every thread of a process.
  runtime() { cat /proc/"$1"/task/*/schedstat | awk "{s += \$1} END {printf \"%d\", s}"; }
  # Percent of a core the program started by the arguments takes over the span, once settled.
  # The Wine loader execs into the Windows process, so the job id is the program itself.
  measure() {
    local name=$1 pid w0 w1 t0 t1
    shift
    wine "$@" >/dev/null 2>&1 &
    pid=$!
    if [ "$name" = wrax.exe ]; then
      until xdotool search --onlyvisible --name "^Wrax\$" >/dev/null 2>&1; do sleep 0.05; done
    fi
    sleep 15  # startup over, a tick or two passed
    w0=$(runtime "$pid") t0=$(date +%s%N)
    sleep "$span"
    w1=$(runtime "$pid") t1=$(date +%s%N)
    grep -q "$name" /proc/"$pid"/cmdline || { echo "idle-cpu: pid $pid is not $name" >&2; exit 1; }
    kill "$pid"
    wait "$pid" || true
    awk -v w=$((w1 - w0)) -v t=$((t1 - t0)) "BEGIN {printf \"%.4f\n\", 100 * w / t}"
  }
  median() { sort -g | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
  span=$2
  for pair in $(seq "$3"); do
    echo "wrax $(measure wrax.exe wrax.exe)" >>results
    echo "bare $(measure bare_writer.exe bare_writer.exe "$(winepath -w q2/baseq2)" "$(winepath -w q3/baseq3)")" >>results
    if [ -d baseline ]; then
      echo "baseline $(measure wrax.exe baseline/wrax.exe)" >>results
    fi
  done
  sed "s/^/  /; s/$/ %/" results
  b=$(awk "/^bare/ {print \$2}" results | median)
  for kind in wrax baseline; do
    grep -q "^$kind " results || continue
    w=$(awk "/^$kind / {print \$2}" results | median)
    awk -v kind="$kind" -v w="$w" -v b="$b" -v span="$span" -v pairs="$3" "BEGIN {
      printf \"%s idle: %.4f %% of a core, bare job: %.4f %%, ratio %.2f (medians of %d rounds of %d s)\n\",
        kind, w, b, w / b, pairs, span }"
  done
' idle "$work" "$span" "$pairs"
