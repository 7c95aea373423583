#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run command need. Does nothing when
# they are all present already, as any user; installing them takes root, so a run as another
# user stops at once, before apt, and says how to run it.
set -euo pipefail

packages=(
  cmake g++ make clang libclang-rt-dev clang-format
  googletest libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64
  wine wine64 fonts-wine xvfb xauth openbox x11-utils xdotool imagemagick
  locales faketime python3 unzip fonts-ipafont-gothic
  # A real Quake 3 engine with free game data, to run the scripts Wrax writes.
  ioquake3 openarena
  # The release exe is 32-bit: 32-bit Wine runs it where the kernel runs 32-bit code.
  wine32:i386
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The double-byte tests run Wine with LC_ALL=ja_JP.UTF-8, which gives it ANSI code page 932.
locale_missing=false
locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' || locale_missing=true

if [ ${#missing[@]} -eq 0 ] && ! $locale_missing; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  wanted=${missing[*]}
  if $locale_missing; then
    wanted+="${wanted:+ and }the ja_JP.UTF-8 locale"
  fi
  echo "setup: not installed: $wanted. Installing takes root: run scripts/setup.sh once as root" \
    "(sudo scripts/setup.sh, or su -c scripts/setup.sh where sudo is missing), then your command" \
    "again as yourself." >&2
  exit 1
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if $locale_missing; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
