#!/usr/bin/env bash
# Inside a Wine session: starts wrax.exe from the given folder and, once a .stop file appears
# there, closes its windows the way Windows does at a polite task kill, then waits for it.
set -u
folder=$1
cd "$folder"
wine wrax.exe &
program=$!
while kill -0 "$program" 2>/dev/null; do
  if [ -e .stop ]; then
    wine taskkill /im wrax.exe >/dev/null 2>&1
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    break
  fi
  sleep 0.2
done
wait "$program" 2>/dev/null
echo "Wrax has closed."
