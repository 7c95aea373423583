#!/usr/bin/env bash
# Every test: the core and controller natively with sanitizers, the same tests and the
# end-to-end tests under Wine, the release made twice and compared, its 32-bit exe end to end,
# and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

configure() { cmake --preset "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null; }

echo "== native tests (GCC, AddressSanitizer, UndefinedBehaviorSanitizer)"
configure native
cmake --build --preset native
ctest --preset native

echo "== tests under Wine, end-to-end included (64-bit)"
configure win64
cmake --build --preset win64
scripts/wine-session.sh ctest --preset win64

echo "== the release, made twice from two clones and compared"
tests/release/reproducible.sh

echo "== the release's 32-bit exe, end to end in 32-bit Wine (WRAX_SKIP_WIN32=1 skips it locally)"
tests/release/win32_e2e.sh build/dist/wrax-*-win32.zip

echo "== benchmark build (run it with build/bench/tests/bench/refresh_bench)"
configure bench
cmake --build --preset bench

echo "== fuzzing (libFuzzer)"
configure fuzz
cmake --build --preset fuzz
ctest --preset fuzz
