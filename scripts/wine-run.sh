#!/usr/bin/env bash
# Runs one Windows program under Wine, quietly, in the prefix that wine-session.sh set up.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run: no WINEPREFIX; run this through scripts/wine-session.sh" >&2
  exit 2
fi
name=$(basename "$1")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  wine "$@" 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
  # On a loaded machine Wine now and then fails to start a program: it ends at once with status
  # 1 before the program prints a byte (every test program prints as main begins). No test ran,
  # so it is started once more; anything that printed is a result and stands.
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 2 ]; then
    break
  fi
  echo "wine-run: $name ended with exit status $status before it printed anything; starting it again" >&2
done
# A program that ends before it prints anything (a loader failure, a kill) still says how.
if [ "$status" -ne 0 ]; then
  echo "wine-run: $name ended with exit status $status" >&2
fi
exit "$status"
