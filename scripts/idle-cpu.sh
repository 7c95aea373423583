#!/usr/bin/env bash
# CPU time wrax.exe takes while idle under Wine on a private Xvfb: both games installed, a mod
# each, and some hundreds of demos on disk. Reads the process's run time (all its threads) over
# SECONDS seconds after it has settled, and prints it as a percentage of one core.
#   scripts/idle-cpu.sh [SECONDS]   (WRAX_EXE=path measures another build of wrax.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
span=${1:-60}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${WRAX_EXE:-build/win64/shell/wrax.exe}" "$work/wrax.exe"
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
  # The Wine loader execs into the Windows process, so the job id is the program itself.
  wine wrax.exe >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^Wrax\$" >/dev/null 2>&1; do sleep 0.05; done
  # Nanoseconds run by every thread of a process.
  runtime() { cat /proc/"$1"/task/*/schedstat | awk "{s += \$1} END {printf \"%d\", s}"; }
  sleep 15  # startup over, a tick or two passed
  w0=$(runtime "$pid") t0=$(date +%s%N)
  sleep "$2"
  w1=$(runtime "$pid") t1=$(date +%s%N)
  grep -q "wrax.exe" /proc/"$pid"/cmdline || { echo "idle-cpu: pid $pid is not wrax.exe" >&2; exit 1; }
  kill "$pid"
  wait "$pid" || true
  awk -v w=$((w1 - w0)) -v t=$((t1 - t0)) -v span="$2" "BEGIN {
    printf \"wrax.exe idle: %.3f %% of a core over %d s (%.1f ms)\n\", 100 * w / t, span, w / 1e6 }"
' idle "$work" "$span"
