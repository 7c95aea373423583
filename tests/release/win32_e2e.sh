#!/usr/bin/env bash
# The wrax.exe that players download, run as they get it: taken out of the release zip and
# driven from outside by the end-to-end tests, built for 32 bits, in a 32-bit Wine session.
# On a kernel that runs no 32-bit code the session runs under qemu's user emulation.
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

# The binfmt_misc entry that hands every 32-bit program to qemu. It serves the whole machine, and
# while it is on, the 64-bit Wine sessions there set up their 32-bit side under emulation too:
# it is on only while the session below runs, and off again however this script ends.
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/wrax-i386
emulation_off() {
  if [ -e "$entry" ]; then echo 0 >"$entry"; fi
}
emulation_on() {
  [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
  [ -e "$entry" ] || echo ':wrax-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' >"$binfmt/register"
  echo 1 >"$entry"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-win32.XXXXXX")
trap 'emulation_off; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
python3 -m zipfile -e "$zip" "$work"

cd "$root"
cmake --preset win32-e2e -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset win32-e2e >/dev/null

# Asked with the entry off, as a run that was killed may have left it on.
emulation_off
# Emulation makes every step slower; the waits are bounds, not the times the program must keep.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "win32_e2e: this kernel runs 32-bit programs itself"
  scale=1
else
  echo "win32_e2e: this kernel runs no 32-bit code: qemu's user emulation runs them"
  emulation_on
  scale=10
fi
WRAX_EXE=$work/wrax.exe WRAX_TIMEOUT_SCALE=${WRAX_TIMEOUT_SCALE:-$scale} \
  scripts/wine-session.sh --win32 wine build/win32-e2e/tests/e2e/e2e_tests.exe \
  --gtest_filter="$filter" | tee "$work/log"
emulation_off
# A renamed test would leave its pattern matching nothing, and the run would still pass.
tr -d '\r' <"$work/log" >"$work/ran"
for test in "${tests[@]}"; do
  grep -q "^\[ RUN      \] ${test//\*/.*}\$" "$work/ran" || {
    echo "win32_e2e: no test ran for $test" >&2
    exit 1
  }
done
