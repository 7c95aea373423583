#!/usr/bin/env bash
# Every test: the core and controller natively with sanitizers, the same tests and the
# end-to-end tests under Wine, the real Quake 3 engine on the scripts wrax.exe writes, the
# release made twice and compared, its 32-bit exe end to end (where the kernel runs no 32-bit code,
# a 64-bit build of the release's recipe in its place), and a bounded fuzz run. The last line
# counts the tests of every stage, "wrax: N passed, N failed", with ", N skipped" when a stage
# could not run some; the script fails when a test failed or a stage stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

configure() { cmake --preset "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null; }

passed=0
failed=0
skipped=0
failed_stages=()
stage_running=

stage() { # name, title
  echo "== $2"
  stage_running=$1
}

# Ends the running stage with its counts.
count() { # passed, failed
  passed=$((passed + $1))
  failed=$((failed + $2))
  if [ "$2" -ne 0 ]; then
    failed_stages+=("$stage_running")
  fi
  stage_running=
}

# Runs a ctest command and counts its tests from ctest's own last line, "95% tests passed,
# 1 tests failed out of 20"; without that line no test ran, which counts as one failure. Every
# failed test's output is printed with it.
run_ctest() { # command...
  local log line
  log=$(mktemp)
  "$@" --output-on-failure 2>&1 | tee "$log" || true
  line=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [[ $line =~ ^([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+)$ ]]; then
    count $((BASH_REMATCH[2] - BASH_REMATCH[1])) "${BASH_REMATCH[1]}"
  else
    count 0 1
  fi
}

# Runs a command around one GoogleTest program and counts its tests from the program's summary,
# "[  PASSED  ] 9 tests." and "[  FAILED  ] 1 test, listed below:", and the tests it could not
# run from its own line "skipped 9: why". A command that failed without a failed test, or ran none
# without saying it skipped, counts as one failure.
run_gtest() { # command...
  local log status=0 ok bad unrun
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=1
  unrun=$(sed -n 's/^skipped \([0-9]*\): .*/\1/p' "$log" | tail -n 1)
  skipped=$((skipped + ${unrun:-0}))
  ok=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' | tail -n 1)
  bad=$(tr -d '\r' <"$log" | sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:.*/\1/p' | tail -n 1)
  ok=${ok:-0} bad=${bad:-0}
  if { [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; } ||
    { [ "$ok" -eq 0 ] && [ "$bad" -eq 0 ] && ! grep -q ': skipped' "$log"; }; then
    bad=$((bad + 1))
  fi
  # The failed tests' output once more, together, from each one's start to its verdict.
  if [ "$bad" -ne 0 ]; then
    echo "-- output of the failed tests:"
    tr -d '\r' <"$log" | awk '/^\[ RUN      \]/ { block = "" } { block = block $0 "\n" }
      /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { printf "%s", block }'
  fi
  rm -f "$log"
  count "$ok" "$bad"
}

# Runs a command that prints one TAP line a test, "ok 1 - what" or "not ok 2 - what", and counts
# them. A command that failed without a failing line, or printed none, counts as one failure.
run_tap() { # command...
  local log status=0 ok bad
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=1
  ok=$(grep -c '^ok ' "$log" || true)
  bad=$(grep -c '^not ok ' "$log" || true)
  if { [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; } || [ $((ok + bad)) -eq 0 ]; then
    bad=$((bad + 1))
  fi
  rm -f "$log"
  count "$ok" "$bad"
}

# Runs a check that is one test: it passes when the command succeeds.
run_check() { # command...
  if "$@"; then count 1 0; else count 0 1; fi
}

# A stage that stopped the script (its build failed) counts as one failure.
summary() {
  local status=$?
  if [ -n "$stage_running" ]; then
    count 0 1
  fi
  if [ ${#failed_stages[@]} -ne 0 ]; then
    echo "failing stages: ${failed_stages[*]}"
    status=1
  fi
  if [ "$skipped" -ne 0 ]; then
    echo "wrax: $passed passed, $failed failed, $skipped skipped"
  else
    echo "wrax: $passed passed, $failed failed"
  fi
  exit "$status"
}
trap summary EXIT

# On a new machine, run as yourself, this stops at once and says to run it once as root.
stage setup "packages (scripts/setup.sh)"
bash scripts/setup.sh
count 0 0

stage native "native tests (GCC, AddressSanitizer, UndefinedBehaviorSanitizer)"
configure native
cmake --build --preset native
run_ctest ctest --preset native

stage win64 "tests under Wine, end-to-end included (64-bit)"
configure win64
cmake --build --preset win64
run_ctest scripts/wine-session.sh ctest --preset win64

stage engine "the real engine (Debian's ioquake3, OpenArena's data) records under the names wrax.exe writes"
run_tap scripts/wine-session.sh tests/engine/ioquake3_demos.sh build/win64/shell/wrax.exe

stage release "the release, made twice from two clones and compared"
run_check tests/release/reproducible.sh

stage win32 "the release's 32-bit exe end to end, or where the kernel runs no 32-bit code a 64-bit build of its recipe (WRAX_NO_32BIT=1 takes that way, WRAX_SKIP_WIN32=1 skips it locally)"
run_gtest tests/release/win32_e2e.sh build/dist/wrax-*-win32.zip

stage bench "benchmark build (run it with build/bench/tests/bench/refresh_bench)"
configure bench
cmake --build --preset bench
count 0 0

stage fuzz "fuzzing (libFuzzer)"
configure fuzz
cmake --build --preset fuzz
run_ctest ctest --preset fuzz
