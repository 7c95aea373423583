#!/usr/bin/env bash
# The wrax.exe that players download, run as they get it: taken out of the release zip and
# driven from outside by the end-to-end tests built for 32 bits, in a 32-bit Wine session.
# Where the kernel runs no 32-bit code, the same tests drive a 64-bit wrax.exe that the release's
# own recipe builds from the same commit, and the 32-bit runs count as skipped.
#   win32_e2e.sh ZIP
# WRAX_SKIP_WIN32=1 skips it while iterating locally; under CI it is never skipped.
# WRAX_NO_32BIT=1 takes the 64-bit way on a kernel that runs 32-bit code, to check that way by
# hand; under CI it has no effect there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$1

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
trap 'exit 130' INT TERM
cd "$root"

# Debian's wine32 loader answers only where the kernel runs 32-bit programs; elsewhere the
# kernel refuses it ("Exec format error").
if refusal=$(/usr/lib/wine/wine --version 2>&1 >/dev/null); then
  if [ -z "${WRAX_NO_32BIT:-}" ]; then
    bits=32
    echo "win32_e2e: this kernel runs 32-bit programs: the zip's own wrax.exe, in 32-bit Wine"
  elif [ "${CI:-}" = true ]; then
    bits=32
    echo "win32_e2e: WRAX_NO_32BIT has no effect under CI where the kernel runs 32-bit code"
  else
    bits=64
    echo "win32_e2e: WRAX_NO_32BIT is set: the 64-bit way, as on a kernel without 32-bit code"
  fi
else
  bits=64
  echo "win32_e2e: this kernel runs no 32-bit code (/usr/lib/wine/wine: ${refusal##*: })"
fi

configure() { cmake --preset "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null; }
if [ "$bits" = 32 ]; then
  python3 -m zipfile -e "$zip" "$work"
  exe=$work/wrax.exe
  configure win32-e2e
  cmake --build --preset win32-e2e >/dev/null
  session=(scripts/wine-session.sh --win32 wine build/win32-e2e/tests/e2e/e2e_tests.exe)
else
  echo "win32_e2e: the same tests drive a 64-bit wrax.exe built by the release's recipe from" \
    "$(git rev-parse --short HEAD); the 32-bit exe's runs count as skipped"
  exe=$root/$(scripts/build-release.sh win64-release build/release-win64)
  configure win64
  cmake --build --preset win64 --target e2e_tests >/dev/null
  session=(scripts/wine-session.sh wine build/win64/tests/e2e/e2e_tests.exe)
fi
WRAX_EXE=$exe "${session[@]}" --gtest_filter="$filter" | tee "$work/log"

# A renamed test would leave its pattern matching nothing, and the run would still pass.
tr -d '\r' <"$work/log" >"$work/ran"
for test in "${tests[@]}"; do
  grep -q "^\[ RUN      \] ${test//\*/.*}\$" "$work/ran" || {
    echo "win32_e2e: no test ran for $test" >&2
    exit 1
  }
done
if [ "$bits" = 64 ]; then
  echo "skipped $(grep -c '^\[ RUN      \]' "$work/ran"): the same tests of the 32-bit exe"
fi
