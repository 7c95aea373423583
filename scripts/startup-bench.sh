#!/usr/bin/env bash
# Startup time of wrax.exe against the smallest Win32 window program, under Wine on a private
# Xvfb: the time from starting the program until its window is mapped, median of N runs each.
#   scripts/startup-bench.sh [N]   (WRAX_EXE=path measures another build of wrax.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-gcc -O2 -mwindows -o "$work/min_window.exe" tests/bench/min_window.c
cp "${WRAX_EXE:-build/win64/shell/wrax.exe}" "$work/wrax.exe"
scripts/wine-session.sh bash -c '
  set -euo pipefail
  cd "$1"
  # Time until a window of that title is mapped, in milliseconds.
  launch() {
    local start end
    start=$(date +%s%N)
    wine "$2" >/dev/null 2>&1 &
    until xdotool search --onlyvisible --name "^$3\$" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    wine taskkill /im "$2" >/dev/null 2>&1 || true
    wait
    echo $(( (end - start) / 1000000 ))
  }
  median() { sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
  launch x min_window.exe MinWindow >/dev/null  # warm the prefix once
  w=$(for _ in $(seq "$2"); do launch x wrax.exe Wrax; done | median)
  m=$(for _ in $(seq "$2"); do launch x min_window.exe MinWindow; done | median)
  echo "wrax.exe: ${w} ms, smallest window: ${m} ms, ratio $(awk "BEGIN {printf \"%.2f\", $w / $m}") (median of $2 runs)"
' bench "$work" "$runs"
