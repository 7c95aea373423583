#!/usr/bin/env bash
# Builds the 64-bit program and runs it under Wine from run/ (its wrax.ini lands there). The Wine
# prefix, drive C: included, is kept in run/prefix, so everything survives between runs.
# Ctrl+C closes it the normal way: settings saved, idle start scripts written.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "Building the 64-bit program..."
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target wrax
mkdir -p run
cp build/win64/shell/wrax.exe run/
rm -f run/.stop

# Wine ends a program on SIGINT, so the session runs in a session of its own and Ctrl+C here
# only asks it to close the program.
setsid scripts/wine-session.sh --user-display --prefix "$PWD/run/prefix" scripts/run-in-wine.sh "$PWD/run" &
session=$!
trap 'touch run/.stop' INT TERM
echo "Wrax is running from $PWD/run (drive C: is $PWD/run/prefix/drive_c); press Ctrl+C to close it."
status=0
while kill -0 "$session" 2>/dev/null; do
  wait "$session" && status=0 || status=$?
done
rm -f run/.stop
exit "$status"
