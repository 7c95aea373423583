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

# Where the kernel runs no 32-bit code, a binfmt_misc entry hands the programs to qemu. Made in a
# user namespace of its own, the entry serves this session alone. A kernel without binfmt_misc in
# user namespaces gets it for the whole machine, where the 64-bit Wine sessions then set up their
# 32-bit side under emulation too: on only while the session runs, and off however this ends.
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/wrax-i386
in_namespace=(unshare --user --map-root-user --mount --fork)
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

# The session, started through the words given, if any. Emulation makes every step slower: the
# waits are bounds, not the times the program must keep.
session() {
  WRAX_EXE=$work/wrax.exe WRAX_TIMEOUT_SCALE=${WRAX_TIMEOUT_SCALE:-$scale} "$@" \
    scripts/wine-session.sh --win32 wine build/win32-e2e/tests/e2e/e2e_tests.exe \
    --gtest_filter="$filter"
}
# Asked with the entry off, as a run that was killed may have left it on.
emulation_off
scale=10
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "win32_e2e: this kernel runs 32-bit programs itself"
  scale=1
  session | tee "$work/log"
elif "${in_namespace[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
  echo "win32_e2e: this kernel runs no 32-bit code: qemu runs them, in a user namespace"
  session "${in_namespace[@]}" bash -c "binfmt=$binfmt entry=$entry
    $(declare -f emulation_on)
    emulation_on && exec \"\$@\"" - | tee "$work/log"
else
  echo "win32_e2e: this kernel runs no 32-bit code: qemu runs them, for the whole machine"
  emulation_on
  session | tee "$work/log"
  emulation_off
fi
# A renamed test would leave its pattern matching nothing, and the run would still pass.
tr -d '\r' <"$work/log" >"$work/ran"
for test in "${tests[@]}"; do
  grep -q "^\[ RUN      \] ${test//\*/.*}\$" "$work/ran" || {
    echo "win32_e2e: no test ran for $test" >&2
    exit 1
  }
done
