#!/usr/bin/env bash
# The wrax.exe that players download, run as they get it: taken out of the release zip and
# driven from outside by the end-to-end tests, built for 32 bits, in a 32-bit Wine session.
# This kernel runs no 32-bit code, so the whole session runs under qemu's user emulation.
#   win32_e2e.sh ZIP
# WRAX_SKIP_WIN32=1 skips it while iterating locally; under CI it is never skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")

if [ -n "${WRAX_SKIP_WIN32:-}" ]; then
  if [ "${CI:-}" = true ]; then
    echo "win32_e2e: CI runs the 32-bit checks; WRAX_SKIP_WIN32 is for local runs only" >&2
    exit 1
  fi
  echo "win32_e2e: skipped (WRAX_SKIP_WIN32 is set)"
  exit 0
fi

# What a player does with the program: start it on a settings file naming both games, see the
# live scripts, the tick, a new demo, Ready, the icon, the folder browser, the help window and
# the About message, and the end of the log-on session.
tests=(
  LiveScripts.StartupWritesBothGamesScriptsNamedForTheMoment
  LiveScripts.ReadyDoesNotRestartTheTimer
  Demos.EachNewDemoGetsTheNextFreeNameAtOnce
  TrayIcon.ReadyKeepsOneIconAndClickingItRestoresTheWindow
  'Games/FolderBrowser.*'
  'Dialogs.*'
  Endings/Closing.SavesSettingsAndLeavesIdleStartScripts/SessionEndWhileInTray
)
filter=$(IFS=:; echo "${tests[*]}")

work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-win32.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 -m zipfile -e "$zip" "$work"

cd "$root"
cmake --preset win32-e2e -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset win32-e2e >/dev/null
# Emulation makes every step slower; the waits are bounds, not the times the program must keep.
WRAX_EXE=$work/wrax.exe WRAX_TIMEOUT_SCALE=${WRAX_TIMEOUT_SCALE:-4} \
  scripts/wine-session.sh --win32 wine build/win32-e2e/tests/e2e/e2e_tests.exe \
  --gtest_filter="$filter" | tee "$work/log"
# A renamed test would leave its pattern matching nothing, and the run would still pass.
tr -d '\r' <"$work/log" >"$work/ran"
for test in "${tests[@]}"; do
  grep -q "^\[ RUN      \] ${test//\*/.*}\$" "$work/ran" || {
    echo "win32_e2e: no test ran for $test" >&2
    exit 1
  }
done
