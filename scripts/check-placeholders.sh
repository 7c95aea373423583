#!/usr/bin/env bash
# Fails, naming what it found, when a file holds an address reserved for examples (example.org,
# .com and .net, any name under .example or .invalid): what a release carries is read by players.
#   check-placeholders.sh FILE...
set -u
pattern='([a-z0-9-]+\.)*example\.(org|com|net)|([a-z0-9-]+\.)+(example|invalid)([^a-z0-9-]|$)'
status=0
for file in "$@"; do
  found=$(grep -aoiE "$pattern" "$file" | sort -u | tr '\n' ' ')
  if [ -n "$found" ]; then
    echo "placeholder address in $file: $found" >&2
    status=1
  fi
done
exit "$status"
