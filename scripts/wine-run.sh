#!/usr/bin/env bash
# Runs one Windows program under Wine, quietly, in the prefix that wine-session.sh set up.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run: no WINEPREFIX; run this through scripts/wine-session.sh" >&2
  exit 2
fi
# A program that ends before it prints anything (a loader failure, a kill) still says how.
wine "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "wine-run: $(basename "$1") ended with exit status $status" >&2
fi
exit "$status"
