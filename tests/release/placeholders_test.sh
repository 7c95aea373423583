#!/usr/bin/env bash
# The release's check for invented addresses: each placeholder is refused, true texts pass.
set -u
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-placeholders.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/wrax-placeholders.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
expect() { # refused (0 or 1), text
  printf '%s\0more bytes\r\n' "$2" >"$work/file"
  "$check" "$work/file" 2>/dev/null
  local status=$?
  if [ "$status" -ne "$1" ]; then
    echo "FAILED: '$2' gave $status, expected $1" >&2
    failed=1
  fi
}
for text in "https://example.org/wrax" "wrax@example.org" "// https://www.EXAMPLE.COM/" \
  "mail wrax@example.net now" "https://wrax.example/" "wrax@mail.invalid"; do
  expect 1 "$text"
done
for text in "No web site yet" "No e-mail address yet" "Copyright 2026 The Wrax authors" \
  "https://github.com/someone/wrax" "counterexample" "an example of it." "examples.org"; do
  expect 0 "$text"
done
[ "$failed" -eq 0 ] && echo "placeholder check: every case as expected"
exit "$failed"
